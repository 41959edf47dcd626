/*
 * Converts parsed table rows into typed hero, option and artifact records. Each builder makes a
 * RowReader per row, pulls the cells out by column name and asks once at the end whether they all
 * read well. The reader relies on the Read...Column functions, which find a cell and convert it,
 * leaving a reason when they cannot. A failed row ends the build with no table at all, and the
 * error names the place.
 */
#include "core/tables/TableBuilders.h"

#include <array>
#include <utility>

namespace {

// Reads one row through a list of column readers; the first failure names its column.
class RowReader {
public:
    // Keeps references to the row, the table name and the error, so all three must outlive the
    // reader.
    RowReader(const CSVRow& row, const std::string& table, int index, TableError& error)
        : row_(row), table_(table), index_(index), error_(error) {}

    bool ok() const { return ok_; }

    int Int(const std::string& column) {
        // After a failure further reads return a dummy value and leave the error alone, so the
        // first bad column is the one reported. Values read are usable only once ok() has been
        // checked.
        if (!ok_) return 0;
        std::string problem;
        auto v = ReadIntColumn(row_, column, problem);
        // fail() returns nothing; the comma operator runs it and then supplies the dummy result.
        if (!v) return fail(column, problem), 0;
        return *v;
    }
    float Float(const std::string& column) {
        if (!ok_) return 0;
        std::string problem;
        auto v = ReadFloatColumn(row_, column, problem);
        if (!v) return fail(column, problem), 0.f;
        return *v;
    }
    std::string Text(const std::string& column) {
        if (!ok_) return {};
        std::string problem;
        auto v = ReadTextColumn(row_, column, problem);
        if (!v) return fail(column, problem), std::string();
        return *v;
    }

private:
    void fail(const std::string& column, const std::string& problem) {
        ok_ = false;
        error_ = TableError{table_, index_, column, problem};
    }
    const CSVRow& row_;
    const std::string& table_;
    int index_;
    TableError& error_;
    bool ok_ = true;
};

// The pointer leads into `row` and is valid only while that row lives. A column can be missing
// because the header lacks it or because this row is too short; an empty cell is still present, as
// empty text.
const CSVValue* findColumn(const CSVRow& row, const std::string& column, std::string& problem) {
    auto it = row.find(column);
    if (it == row.end()) {
        problem = "the column is missing";
        return nullptr;
    }
    return &it->second;
}

}  // namespace

std::string TableError::text() const {
    std::string out = "table \"" + table + "\"";
    // Row -1 marks an error of the whole table. Other rows count from 0 at the first data row kept
    // by the parser, so the number can differ from the line in the file.
    if (row >= 0) out += ", row " + std::to_string(row);
    if (!column.empty()) out += ", column \"" + column + "\"";
    return out + ": " + problem;
}

float TierAttackUpValue(int tier, float columnValue) {
    static constexpr std::array<float, 5> byTier{1.5f, 1.6f, 1.74f, 1.9f, 2.1f};
    // Tiers 1 to 5 take the fixed factor whatever the column says: tier 3 reads byTier[2], 1.74.
    // Other tiers keep the column's value.
    return tier >= 1 && tier <= 5 ? byTier[tier - 1] : columnValue;
}

std::optional<int> ReadIntColumn(const CSVRow& row, const std::string& column, std::string& problem) {
    const CSVValue* value = findColumn(row, column, problem);
    if (!value) return std::nullopt;
    // An int cell reads back as itself; only floats and texts go through their text.
    if (const int* i = std::get_if<int>(value)) return *i;
    // A cell such as 2.5 was stored as a float; its text fails ParseInt and is refused rather than
    // cut to 2.
    std::string text = CSVReader::ValueText(*value);
    auto parsed = CSVReader::ParseInt(text);
    if (!parsed) problem = "\"" + text + "\" is not a whole number";
    return parsed;
}

std::optional<float> ReadFloatColumn(const CSVRow& row, const std::string& column, std::string& problem) {
    const CSVValue* value = findColumn(row, column, problem);
    if (!value) return std::nullopt;
    // An int cell such as 5 is accepted this way as 5.0. A float passes through seven significant
    // digits, so finer digits are rounded off.
    std::string text = CSVReader::ValueText(*value);
    auto parsed = CSVReader::ParseFloat(text);
    if (!parsed) problem = "\"" + text + "\" is not a number";
    return parsed;
}

std::optional<std::string> ReadTextColumn(const CSVRow& row, const std::string& column, std::string& problem) {
    const CSVValue* value = findColumn(row, column, problem);
    if (!value) return std::nullopt;
    // Numeric cells come back in their normal form, not as typed: 007 was stored as the int 7 and
    // returns as "7".
    return CSVReader::ValueText(*value);
}

std::optional<HeroTable> BuildHeroTable(const CSVTable& rows, TableError& error) {
    const std::string table = "HeroInfoData";
    if (rows.size() > size_t(MaxHeroRows)) {
        error = TableError{table, -1, "",
                           std::to_string(rows.size() - 1) + " heroes, more than the " +
                               std::to_string(MaxHeroRows - 1) + " the game has room for"};
        return std::nullopt;
    }
    HeroTable out;
    for (size_t i = 0; i < rows.size(); ++i) {
        RowReader r(rows[i], table, int(i), error);
        int id = r.Int("ID");
        int tier = r.Int("티어");
        float atk = r.Float("공격력");
        // The column is read even when the tier overrides it, so it must still be present and
        // numeric.
        float atkUp = TierAttackUpValue(tier, r.Float("공격력등급업계수"));
        float range = r.Float("공격범위");
        int atkType = r.Int("계열");
        float speed = r.Float("공격속도");
        float speedUp = r.Float("공격속도등급업계수");
        float cri = r.Float("치명타확률");
        float criUp = r.Float("치명타확률등급업계수");
        float criAtk = r.Float("치명타공격력");
        float criAtkUp = r.Float("치명타공격력등급업계수");
        float maxMp = r.Float("마나최대치");
        float getMp = r.Float("마나획득량");
        std::string classType = r.Text("직업");
        std::string element = r.Text("속성");
        HeroSkillStatInfoData skill;
        for (int k = 0; k < 4; ++k) {
            skill.TransKey[k] = r.Text("스킬스탯번역키" + std::to_string(k + 1));
            skill.StatNum[k] = r.Text("스탯값" + std::to_string(k + 1));
        }
        if (!r.ok()) return std::nullopt;
        // The six stats at the end repeat cells passed earlier, which makes the level-1 twins
        // equal to the current stats.
        out.heroes.emplace_back(id, tier, atk, atkUp, range, atkType, speed, speedUp, cri, criUp,
                                criAtk, criAtkUp, maxMp, getMp, classType, element, atk, range,
                                speed, cri, criAtk, maxMp);
        // Pushed in step with the hero, so one index serves both lists.
        out.skillStats.push_back(std::move(skill));
    }
    return out;
}

std::optional<std::vector<HeroOptionData>> BuildHeroOptionTable(const CSVTable& rows, TableError& error) {
    const std::string table = "HeroOptionData";
    std::vector<HeroOptionData> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        RowReader r(rows[i], table, int(i), error);
        HeroOptionData o;
        o.ID = r.Int("ID");
        o.LocalKey = r.Text("번역키");
        o.Cal = r.Text("계산");
        o.OptionMin = r.Float("1옵션_최소");
        o.OptionMax_1 = r.Float("1옵션_최대");
        o.OptionMax_2 = r.Float("2옵션_최대");
        o.OptionMax_3 = r.Float("3옵션_최대");
        o.OptionMax_4 = r.Float("4옵션_최대");
        o.OptionMax_5 = r.Float("5옵션_최대");
        if (!r.ok()) return std::nullopt;
        out.push_back(std::move(o));
    }
    return out;
}

std::optional<std::vector<ArtifactInfoData>> BuildArtifactTable(const CSVTable& rows, TableError& error) {
    const std::string table = "ArtifactInfoData";
    if (rows.size() > size_t(MaxArtifactRows)) {
        error = TableError{table, -1, "",
                           std::to_string(rows.size()) + " rows, more than the " +
                               std::to_string(MaxArtifactRows) + " the saved artifact arrays hold"};
        return std::nullopt;
    }
    std::vector<ArtifactInfoData> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        RowReader r(rows[i], table, int(i), error);
        ArtifactInfoData a;
        a.ID = r.Int("ID");
        a.이름 = r.Text("이름");
        a.등급 = r.Int("등급");
        a.기본값 = r.Float("기본값");
        a.성장값 = r.Float("성장값");
        a.퍼센트 = r.Text("퍼센트");
        a.Lv3Value = r.Float("Lv3Value");
        a.Lv6Value = r.Float("Lv6Value");
        a.Lv10Value = r.Float("Lv10Value");
        a.번역키 = r.Int("번역키");
        a.Lv3번역키 = r.Int("Lv3번역키");
        a.Lv6번역키 = r.Int("Lv6번역키");
        a.Lv10번역키 = r.Int("Lv10번역키");
        // Must precede the range check, since a failed read leaves 0 in its key and 0 would pass
        // as a valid effect id.
        if (!r.ok()) return std::nullopt;
        // Effect ids index the battle's 70-slot effect rows.
        const std::array<std::pair<const char*, int>, 4> keys{
            {{"번역키", a.번역키}, {"Lv3번역키", a.Lv3번역키}, {"Lv6번역키", a.Lv6번역키}, {"Lv10번역키", a.Lv10번역키}}};
        for (auto [column, key] : keys) {
            if (key < 0 || key >= ArtifactEffectCount) {
                error = TableError{table, int(i), column,
                                   "effect id " + std::to_string(key) + " is outside 0.." +
                                       std::to_string(ArtifactEffectCount - 1)};
                return std::nullopt;
            }
        }
        // Both arrays share their slots: 0 is the base effect, with no level value of its own, and
        // 1 to 3 are levels 3, 6 and 10.
        a.LevelValue = {0, a.Lv3Value, a.Lv6Value, a.Lv10Value};
        a.레벨번역키 = {a.번역키, a.Lv3번역키, a.Lv6번역키, a.Lv10번역키};
        out.push_back(std::move(a));
    }
    return out;
}
