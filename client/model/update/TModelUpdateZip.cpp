/*
 * Reads a whole ZIP archive held in memory into a list of named entries with their uncompressed
 * data. The end record is found first, and it tells where the central directory lies. Each
 * directory record is then checked and its local header located. Its data is copied or inflated,
 * then verified by CRC-32. Every failure goes through Fail, so callers see either a complete list
 * or an empty one with an error text.
 */
#include "model/update/TModelUpdateZip.h"

#include <zlib.h>

namespace {
constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;

// Reads little-endian numbers, the byte order ZIP uses.
quint16 U16(const QByteArray &A, qint64 APos)
{
    const auto *p = reinterpret_cast<const uchar *>(A.constData() + APos);
    return quint16(p[0] | (p[1] << 8));
}

quint32 U32(const QByteArray &A, qint64 APos)
{
    const auto *p = reinterpret_cast<const uchar *>(A.constData() + APos);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

bool Inflate(const char *AData, qint64 ASize, qint64 AExpected, QByteArray &AOut)
{
    // One spare byte: an entry that inflates to more than its stated size is
    // damaged, and an empty entry still needs room for inflate to finish.
    AOut.resize(AExpected + 1);
    z_stream zs{};
    // A negative window size makes zlib expect raw deflate data without a zlib header, which is
    // how ZIP stores method 8.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData));
    zs.avail_in = uInt(ASize);
    zs.next_out = reinterpret_cast<Bytef *>(AOut.data());
    zs.avail_out = uInt(AExpected + 1);
    const int rc = inflate(&zs, Z_FINISH);
    // Success needs both the end of the stream and exactly the stated size. An entry stated as 100
    // bytes that would inflate to 150 stops at 101 without Z_STREAM_END, so it fails.
    const bool ok = rc == Z_STREAM_END && qint64(zs.total_out) == AExpected;
    inflateEnd(&zs);
    AOut.resize(AExpected);
    return ok;
}
}

// Clears the entries so that a failed Read never leaves a partial list behind.
bool TModelUpdateZip::Fail(const QString &AText)
{
    FError = AText;
    FEntries.clear();
    return false;
}

bool TModelUpdateZip::Read(const QByteArray &AArchive, qint64 AMaxTotal)
{
    FEntries.clear();
    FError.clear();
    const qint64 size = AArchive.size();
    if (size < 22)
        return Fail(QStringLiteral("Arquivo compactado vazio ou incompleto."));

    // The end record sits in the last 22 bytes plus up to 64 KiB of comment.
    qint64 end = -1;
    // Scans backwards and accepts a signature only where its comment length reaches exactly to the
    // end of the data, so bytes in a comment that merely look like a signature are passed over.
    // For example, a 1000-byte archive without a comment has its end record at 978.
    for (qint64 pos = size - 22; pos >= 0 && pos >= size - 22 - 0xFFFF; --pos) {
        if (U32(AArchive, pos) == kEndSig && pos + 22 + U16(AArchive, pos + 20) == size) {
            end = pos;
            break;
        }
    }
    if (end < 0)
        return Fail(QStringLiteral("Arquivo compactado inválido (fim do diretório não encontrado)."));

    const quint16 disk = U16(AArchive, end + 4);
    const quint16 cdDisk = U16(AArchive, end + 6);
    const quint16 count = U16(AArchive, end + 10);
    const quint32 cdSize = U32(AArchive, end + 12);
    const quint32 cdOffset = U32(AArchive, end + 16);
    // Archives split over several disks, and the ZIP64 markers in the end record, are refused.
    if (disk != 0 || cdDisk != 0 || count == 0xFFFF || cdOffset == 0xFFFFFFFF)
        return Fail(QStringLiteral("Formato de arquivo compactado não suportado."));
    if (qint64(cdOffset) + cdSize > end)
        return Fail(QStringLiteral("Arquivo compactado inválido (diretório fora do arquivo)."));

    qint64 total = 0;
    qint64 pos = cdOffset;
    for (int i = 0; i < count; ++i) {
        if (pos + 46 > end || U32(AArchive, pos) != kCentralSig)
            return Fail(QStringLiteral("Arquivo compactado inválido (diretório corrompido)."));
        const quint16 madeBy = U16(AArchive, pos + 4);
        const quint16 flags = U16(AArchive, pos + 8);
        const quint16 method = U16(AArchive, pos + 10);
        const quint32 crc = U32(AArchive, pos + 16);
        const quint32 csize = U32(AArchive, pos + 20);
        const quint32 usize = U32(AArchive, pos + 24);
        const quint16 nameLen = U16(AArchive, pos + 28);
        const quint16 extraLen = U16(AArchive, pos + 30);
        const quint16 commentLen = U16(AArchive, pos + 32);
        const quint32 extAttr = U32(AArchive, pos + 38);
        const quint32 localOffset = U32(AArchive, pos + 42);
        if (pos + 46 + nameLen > end)
            return Fail(QStringLiteral("Arquivo compactado inválido (diretório corrompido)."));
        const QByteArray rawName = AArchive.mid(pos + 46, nameLen);
        // Moves past the variable-length name, extra field and comment. The next turn checks that
        // the new position still starts before the end record.
        pos += 46 + nameLen + extraLen + commentLen;

        TEntry entry;
        // Bit 11: the name is UTF-8; older tools write their code page, read
        // here as Latin-1 so that no byte is lost.
        entry.Name = (flags & 0x0800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        if (rawName.contains('\0'))
            return Fail(QStringLiteral("Nome de arquivo inválido no arquivo compactado."));
        entry.IsDir = entry.Name.endsWith(u'/');
        if ((madeBy >> 8) == 3) {   // made on Unix: high word holds st_mode
            // The file-type bits equal 0120000 for a symbolic link, and the low twelve bits are
            // kept as the permissions.
            const quint32 mode = extAttr >> 16;
            entry.IsSymLink = (mode & 0170000) == 0120000;
            entry.UnixMode = int(mode & 07777);
        }
        // Bit 0 of the flags marks an encrypted entry.
        if (flags & 0x0001)
            return Fail(QStringLiteral("Arquivo compactado protegido por senha não é suportado."));
        if (csize == 0xFFFFFFFF || usize == 0xFFFFFFFF || localOffset == 0xFFFFFFFF)
            return Fail(QStringLiteral("Formato de arquivo compactado não suportado."));
        if (method != 0 && method != 8)
            return Fail(QStringLiteral("Método de compressão não suportado em \"%1\".").arg(entry.Name));

        // The limit is tested on the stated sizes before inflating. Since Inflate insists on
        // exactly the stated size, the stated total also bounds the memory used.
        total += usize;
        if (AMaxTotal > 0 && total > AMaxTotal)
            return Fail(QStringLiteral("Conteúdo do arquivo compactado maior que o permitido."));

        if (qint64(localOffset) + 30 > size || U32(AArchive, localOffset) != kLocalSig)
            return Fail(QStringLiteral("Arquivo compactado inválido (cabeçalho de \"%1\").").arg(entry.Name));
        // The data starts after the local header's own name and extra field, whose lengths may
        // differ from those in the central record.
        const qint64 dataPos = qint64(localOffset) + 30 + U16(AArchive, localOffset + 26)
                               + U16(AArchive, localOffset + 28);
        if (dataPos + csize > size)
            return Fail(QStringLiteral("Arquivo compactado incompleto (\"%1\").").arg(entry.Name));

        if (!entry.IsDir) {
            if (method == 0) {
                if (csize != usize)
                    return Fail(QStringLiteral("Arquivo compactado corrompido (\"%1\").").arg(entry.Name));
                entry.Data = AArchive.mid(dataPos, csize);
            } else if (!Inflate(AArchive.constData() + dataPos, csize, usize, entry.Data)) {
                return Fail(QStringLiteral("Arquivo compactado corrompido (\"%1\").").arg(entry.Name));
            }
            // Stored and inflated data alike are checked against the CRC-32 from the central
            // directory. Directory entries carry no data and are not checked.
            const uLong actual = crc32(crc32(0L, Z_NULL, 0),
                                       reinterpret_cast<const Bytef *>(entry.Data.constData()),
                                       uInt(entry.Data.size()));
            if (actual != crc)
                return Fail(QStringLiteral("Arquivo compactado corrompido (\"%1\").").arg(entry.Name));
        }
        FEntries.append(std::move(entry));
    }
    return true;
}
