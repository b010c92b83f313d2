#pragma once

// The history of one record as text, for auditors:
//     quenlora --history TABLE --key N
// TABLE must be one of the business tables (THistorico::Tabelas(); anything
// else is refused before it reaches the service). The connection settings
// are the program's own. Exit code 0 on success, 1 when the history cannot be
// read (message on standard error), 2 for a malformed command line.

bool IsHistoryCommandLine(int argc, char **argv);
int QuenloraHistoryCli(int argc, char **argv);
