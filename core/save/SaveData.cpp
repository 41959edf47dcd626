// The local save file "SaveData1": the start-up reset and load of every saved field, and the
// one-key and many-key writes features make through their key fields.

#include <algorithm>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "platform/save/SaveStore.h"

namespace {

const char* LanguageName(int select) {
    switch (select) {
        case eKorean: return "한국어";
        case eEnglish: return "영어";
        case eJapanese: return "일본어";
        case eTurkish: return "터키어";
        case eTaiwanese: return "대만어";
        default: return "영어";
    }
}

}  // namespace

std::filesystem::path Singleton::SaveFilePath() const {
    engine::World* w = worldIfAttached();
    if (!w) return {};
    return std::filesystem::path(w->device().userDir()) / (SavePath.empty() ? SavedFields::SaveFileName : SavePath);
}

bool Singleton::SaveKey(const std::string& key) { return SaveKeys({key}); }

bool Singleton::SaveKeys(const std::vector<std::string>& keys) {
    const std::filesystem::path file = SaveFilePath();
    if (file.empty()) return false;  // a manager outside a world (table tests) has no file
    nlohmann::json entries = nlohmann::json::object();
    for (const std::string& key : keys) {
        std::optional<nlohmann::json> v = SavedFields::getJson(*this, key);
        if (!v) {
            engine::logError("save", "저장할 필드가 없는 키: ", key);
            return false;
        }
        entries[key] = std::move(*v);
    }
    // The first save of a new install makes the user folder too.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    platform::save::SaveStore& store = worldIfAttached()->service<platform::save::SaveFiles>().open(file);
    if (!store.saveMany(entries)) {
        engine::logError("save", "저장 실패: ", store.lastError());
        return false;
    }
    return true;
}

void Singleton::SaveData() {
    // Steps 1 to 3: the key texts, then every field the reset owns back to its default. Fields
    // without a default (device settings, the sign-in kind, the local competition copies) keep
    // whatever they hold.
    SavedFields::AssignKeys(*this);
    SavedFields::ResetDefaults(*this);

    // Step 4: every key the file has, in the table's order.
    bool languageLoaded = false, fpsLoaded = false;
    const std::filesystem::path file = SaveFilePath();
    if (!file.empty()) {
        // Read once here; the later saves of this run write through the same open store.
        platform::save::SaveStore& store = worldIfAttached()->service<platform::save::SaveFiles>().open(file);
        for (const SavedFields::Entry& e : SavedFields::All()) {
            if (!e.value || !store.hasKey(e.key)) continue;  // "WorldBossLevelList" is only tested
            const nlohmann::json saved = store.load(e.key, nlohmann::json());
            std::string note;
            std::optional<nlohmann::json> value =
                SavedFields::fitted(*this, e.key, saved, SavedFields::Source::SaveFile, note);
            if (!value) {
                engine::logWarning("save", "저장값 형식 오류, 기본값 유지: ", note);
                continue;
            }
            if (!note.empty()) engine::logWarning("save", "저장값 크기 차이 (", e.key, "): ", note);
            std::string error;
            if (!SavedFields::setJson(*this, e.key, *value, error)) {
                engine::logError("save", error);
                continue;
            }
            if (e.keyField == &Singleton::HeroData_Save_Key) {
                // Heroes added to the table since the save keep their default entries.
                const size_t n = std::min(saved.size(), HeroData_Save.size());
                HeroData_Save_N.assign(HeroData_Save.begin(), HeroData_Save.begin() + long(n));
            } else if (e.keyField == &Singleton::BattleStageSaveData_Stage_Key) {
                // An older, shorter array is grown to the current size and written back at once.
                if (saved.size() < BattleStageSaveData_Stage.size()) SaveKey(e.key);
            } else if (e.keyField == &Singleton::LanguageSelect_Key) {
                languageLoaded = true;
            } else if (e.keyField == &Singleton::FPSSelect_Key) {
                fpsLoaded = true;
            }
        }
    }

    // Step 5: a saved language choice replaces the device's.
    if (languageLoaded)
        if (engine::World* w = worldIfAttached()) w->service<engine::Localization>().setLanguage(LanguageName(LanguageSelect));
    // Step 6: 60 frames per second unless the file says 30 (0); the window reads FPSSelect, and any
    // other stored value leaves its rate as it is.
    if (!fpsLoaded) FPSSelect = 1;

    // Steps 7 to 9.
    RecountOwned();
    HeroStatIncCal();
    HeroStatCalMake_All();
}

void Singleton::RecountOwned() {
    HaveHeroNumber = 0;
    for (int i = 0; i <= AllHeroNumber && i < int(HeroHaveCheck.size()); ++i)
        if (HeroHaveCheck[size_t(i)]) ++HaveHeroNumber;
    HaveArtifactNumber = 0;
    for (int i = 0; i <= AllArtifactNumber && i < int(ArtifactHaveCheck.size()); ++i)
        if (ArtifactHaveCheck[size_t(i)]) ++HaveArtifactNumber;
}
