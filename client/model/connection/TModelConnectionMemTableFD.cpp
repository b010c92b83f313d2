/*
 * Owns one data set, made with the table and deleted with it; New returns the table behind a
 * shared pointer.
 */
#include "model/connection/TModelConnectionMemTableFD.h"
std::shared_ptr<iModelConnectionMemTable> TModelConnectionMemTableFD::New() { return std::make_shared<TModelConnectionMemTableFD>(); }
TModelConnectionMemTableFD::TModelConnectionMemTableFD() : FDataSet(new TDataSet) {}
TModelConnectionMemTableFD::~TModelConnectionMemTableFD() { delete FDataSet; }
