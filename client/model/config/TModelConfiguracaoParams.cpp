#include "model/config/TModelConfiguracaoParams.h"
TModelConfiguracaoParams::TModelConfiguracaoParams(iModelConfiguracao *AOwner) : FOwner(AOwner) {}
QStringList TModelConfiguracaoParams::PoolerNames() { return {}; }
