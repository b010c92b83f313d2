#pragma once

#include <QString>

#include <array>
#include <compare>

// A program version of four numbers: major, minor, release, build. Compared
// part by part as numbers, so 4.10 is newer than 4.9.
class TModelUpdateVersion final {
public:
    TModelUpdateVersion() = default;
    TModelUpdateVersion(quint32 AMajor, quint32 AMinor, quint32 ARelease, quint32 ABuild)
        : FParts{AMajor, AMinor, ARelease, ABuild} {}

    // Reads "major.minor.release.build". Missing parts read as 0 ("4.1" is
    // 4.1.0.0); a part that is not a number, a fifth part or an empty text
    // make the whole text invalid and give 0.0.0.0 with *AOk false.
    [[nodiscard]] static TModelUpdateVersion Parse(const QString &AText, bool *AOk = nullptr);
    // The version this program was built as.
    [[nodiscard]] static TModelUpdateVersion Current();

    [[nodiscard]] QString ToString() const;
    [[nodiscard]] quint32 Part(int AIndex) const { return FParts.at(std::size_t(AIndex)); }
    [[nodiscard]] bool IsNull() const { return FParts == std::array<quint32, 4>{}; }

    friend std::strong_ordering operator<=>(const TModelUpdateVersion &, const TModelUpdateVersion &) = default;
    friend bool operator==(const TModelUpdateVersion &, const TModelUpdateVersion &) = default;

private:
    std::array<quint32, 4> FParts{};
};
