#pragma once

// Scripted printing without a window:
//     quenlora --report NAME [--param Name=Value ...] --pdf out.pdf
// NAME is a catalogue name ("FO047", "CadBancos", "FinanContasReceber", ...;
// "--list" prints them). The connection settings are the program's own
// ("appConfig.ini" beside it). Exit code 0 on success, 1 when the report
// fails (message on standard error), 2 for a malformed command line.

// True when the command line asks for the export (any "--report" argument).
bool IsReportCommandLine(int argc, char **argv);
// Runs the export; creates the Qt application object itself when there is none
// (the offscreen platform when no display is available).
int QuenloraReportCli(int argc, char **argv);
