#include "model/config/TModelCriptografia.h"
std::shared_ptr<iModelCriptografia> TModelCriptografia::New() { return std::make_shared<TModelCriptografia>(CipherKey()); }
std::shared_ptr<iModelCriptografia> TModelCriptografia::New(const QString &AKey) { return std::make_shared<TModelCriptografia>(AKey); }
QString TModelCriptografia::CipherKey() { return {}; }
TModelCriptografia::TModelCriptografia(const QString &AKey) : FKey(AKey) {}
QString TModelCriptografia::Cryptography(const QString &) { return {}; }
QString TModelCriptografia::Decryption(const QString &) { return {}; }
