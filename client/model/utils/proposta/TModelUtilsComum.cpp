#include "model/utils/proposta/TModelUtilsComum.h"

#include "core/QuenloraFormat.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/data/TField.h"
#include "model/entities/TEntidadeAmbiente.h"

#include <QDateTime>

namespace TModelUtilsComum {

std::shared_ptr<iModelConnectionQuery> NovaQuery()
{
    return TModelConnectionFactory::New()->Query();
}

QString Usuario()
{
    return QString::number(TEntidadeAmbiente::UsuarioLogado());
}

TBatchParam Valor(const TField &AField)
{
    return AField.IsNull() ? TBatchParam::Null() : TBatchParam::FromText(TQuenloraFormat::FieldToString(AField));
}

TBatchParam Dinheiro(const TField &AField)
{
    return AField.IsNull() ? TBatchParam::Null() : TBatchParam::FromText(TQuenloraFormat::FieldToMoney(AField));
}

QString Agora()
{
    return TQuenloraFormat::ToDateTime(QDateTime::currentDateTime());
}

void Envolver(const QString &APrefixo, const QString &AClassName, const QString &AUnitName,
              const std::function<void()> &AProc)
{
    try {
        AProc();
    } catch (const ExceptionQuenlora &e) {
        throw ExceptionQuenlora(APrefixo + (e.Mensagem().isEmpty() ? e.Message() : e.Mensagem()), AClassName, AUnitName);
    }
}

} // namespace TModelUtilsComum
