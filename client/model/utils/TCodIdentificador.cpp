#include "model/utils/TCodIdentificador.h"

#include <QRandomGenerator>

std::shared_ptr<iCodIdentificador> TCodIdentificador::New()
{
    return std::shared_ptr<iCodIdentificador>(new TCodIdentificador());
}

QString TCodIdentificador::GetCodIdentificador()
{
    static const QString alphabet =
        QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The process-wide generator is seeded once: reseeding from the clock on
    // every call gave the points created in one loop the same code.
    QRandomGenerator *random = QRandomGenerator::global();
    QString code;
    code.reserve(6);
    for (int i = 0; i < 6; ++i)
        code.append(alphabet.at(int(random->bounded(quint32(alphabet.size())))));
    return code.toUpper();
}
