/*
 * Hands out one connection, one query and one in-memory table per factory, each made on its first
 * request, with the same object returned on every later call.
 */
#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionMemTableFD.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionRDW.h"
std::shared_ptr<iModelConnectionFactory> TModelConnectionFactory::New() { return std::make_shared<TModelConnectionFactory>(); }
std::shared_ptr<iModelConnection> TModelConnectionFactory::Connetion() { if (!FConnection) FConnection = TModelConnectionRDW::New(); return FConnection; }
// The query opens its own connection through TModelConnectionQueryRDW::New(), not the one
// Connetion() returns.
std::shared_ptr<iModelConnectionQuery> TModelConnectionFactory::Query() { if (!FQuery) FQuery = TModelConnectionQueryRDW::New(); return FQuery; }
std::shared_ptr<iModelConnectionMemTable> TModelConnectionFactory::MemTable() { if (!FMemTable) FMemTable = TModelConnectionMemTableFD::New(); return FMemTable; }
