#pragma once
// The query interfaces live together in one unit.
#include "model/connection/iModelConnection.h"
