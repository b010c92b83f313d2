#include "model/config/TModelConfiguracao.h"
#include "model/config/TModelConfiguracaoParams.h"
#include "model/config/TModelCriptografia.h"
std::shared_ptr<iModelConfiguracao> TModelConfiguracao::New() { return std::make_shared<TModelConfiguracao>(QString()); }
std::shared_ptr<iModelConfiguracao> TModelConfiguracao::New(const QString &A) { return std::make_shared<TModelConfiguracao>(A); }
TModelConfiguracao::TModelConfiguracao(const QString &A) : FPath(A), FParams(std::make_unique<TModelConfiguracaoParams>(this)), FCripto(TModelCriptografia::New()) {}
TModelConfiguracao::~TModelConfiguracao() = default;
bool TModelConfiguracao::VerificaConfig() { return false; }
bool TModelConfiguracao::VerificaPooler() { return false; }
iModelConfiguracaoParams &TModelConfiguracao::Params() { return *FParams; }
iModelConfiguracao &TModelConfiguracao::Carregar() { return *this; }
iModelConfiguracao &TModelConfiguracao::Salvar() { return *this; }
bool QuenloraStrToBool(const QString &, bool *AOk) { if (AOk) *AOk = false; return false; }
