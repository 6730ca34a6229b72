// Every configuration table as one JSON object (--dump-config): a member per table, records as
// objects keyed by their field names, tables of records as arrays indexed like the tables.
#pragma once
#include <nlohmann/json.hpp>

nlohmann::json configToJson();
