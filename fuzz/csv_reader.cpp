// Any bytes as a text table: the reader splits, unquotes and types them without fault, and every
// value it gives back can be written as text again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/tables/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const CSVRow& row : CSVReader::Parse(text))
        for (const auto& [column, value] : row) (void)CSVReader::ValueText(value);
    for (const std::string& line : CSVReader::SplitLines(text.substr(0, 256)))
        for (const std::string& field : CSVReader::SplitFields(line)) {
            (void)CSVReader::ParseInt(field);
            (void)CSVReader::ParseFloat(field);
        }
    return 0;
}
