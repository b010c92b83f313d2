/*
 * Cleans text character by character. Any character in the removal list is dropped. With aLimt, an
 * accented letter is replaced by the character at the same index in the plain list.
 */
#include "utils/validation/TValidCaracterEspecial.h"

#include <QStringList>

std::shared_ptr<iValidCaracterEspecial> TValidCaracterEspecial::New()
{
    return std::shared_ptr<iValidCaracterEspecial>(new TValidCaracterEspecial());
}

QString TValidCaracterEspecial::ChangeCaracterEspecial(const QString &aValue, bool aLimt)
{
    // Blanks, apostrophes and back slashes are kept on purpose: names such as
    // "D'Ávila" must survive the cleaning.
    static const QString removed = QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|*\"~^´`¨æÆø£Øƒªº¿®½¼ßµþýÝ./-");
    // This list and the plain list are parallel: both have 38 characters, so index k of one maps
    // to index k of the other.
    static const QString accented = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
    static const QString plain = QStringLiteral("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN");

    QString result;
    result.reserve(aValue.size());
    for (const QChar c : aValue) {
        // Removal is tested first, so a character in both lists would be dropped rather than
        // replaced.
        if (removed.contains(c))
            continue;
        // Example: "São-Paulo." with aLimt gives "SaoPaulo". Without aLimt it gives "SãoPaulo".
        if (aLimt) {
            const auto at = accented.indexOf(c);
            if (at >= 0) {
                result.append(plain.at(at));
                continue;
            }
        }
        result.append(c);
    }
    return result;
}
