#include "model/connection/TModelClientPoolerRDW.h"
std::shared_ptr<iModelClientPoolerRDW> TModelClientPoolerRDW::New() { return std::make_shared<TModelClientPoolerRDW>(); }
QStringList TModelClientPoolerRDW::Poolers() { return {}; }
