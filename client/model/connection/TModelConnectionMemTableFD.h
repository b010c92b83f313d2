#pragma once

#include "model/connection/iModelConnection.h"

// An in-memory table: declare columns with AddFieldDef, then CreateDataSet.
class TModelConnectionMemTableFD final : public iModelConnectionMemTable {
public:
    [[nodiscard]] static std::shared_ptr<iModelConnectionMemTable> New();
    TDataSet &DataSet() override { return *FDataSet; }
    TModelConnectionMemTableFD();
    ~TModelConnectionMemTableFD() override;

private:
    TDataSet *FDataSet;   // owned
};
