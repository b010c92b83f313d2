#include "model/connection/TModelConnectionRDW.h"
std::shared_ptr<iModelConnection> TModelConnectionRDW::New() { throw ExceptionQuenlora(QStringLiteral("não implementado")); }
std::shared_ptr<iModelConnection> TModelConnectionRDW::New(iModelConfiguracaoParams &A) { return std::make_shared<TModelConnectionRDW>(A); }
TModelConnectionRDW::TModelConnectionRDW(iModelConfiguracaoParams &A) { FSettings = SettingsFrom(A, &FSettingsError); }
TConnectionSettings TModelConnectionRDW::SettingsFrom(iModelConfiguracaoParams &, QString *) { return {}; }
std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::MakeActive() { return std::make_shared<TModelConnectionClient>(FSettings); }
std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::Connection() { return FConnection = MakeActive(); }
std::shared_ptr<TModelConnectionClient> TModelConnectionRDW::GetConnection(int) { return FConnection; }
int TModelConnectionRDW::IdConnection() { FConnections.push_back(MakeActive()); return int(FConnections.size()) - 1; }
iModelConnection &TModelConnectionRDW::Disconnected(int) { return *this; }
