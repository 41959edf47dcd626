/*
 * Puts the saved fields back to a new install's values in the running manager and in its save
 * file. The order carries the guarantee: pending writes are flushed, the file is copied aside, and
 * only then do fields change, each old value being noted so that a refused save can be undone in
 * memory.
 */
#include "core/login/AccountReset.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/save/SaveStore.h"

bool ResetForAnotherAccount(Singleton& s) {
    namespace fs = std::filesystem;
    const fs::path file = s.SaveFilePath();
    if (file.empty()) return false;
    // The copy kept for the last account is the file as the game last saved it.
    if (engine::World* w = s.worldIfAttached()) w->service<platform::save::SaveFiles>().flush(file);
    std::error_code ec;
    // With no save file yet there is nothing to keep, and the reset goes on.
    if (fs::exists(file, ec)) {
        fs::copy_file(file, fs::path(file.string() + kPreviousSaveSuffix), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            engine::logError("login", "이전 계정 파일 보관 실패: ", ec.message());
            return false;
        }
    }

    // A new install's values, sized by the tables this run built.
    auto fresh = std::make_unique<Singleton>();
    // These sizes must be in place before ResetDefaults runs, since the defaults are built to
    // them.
    fresh->AllHeroNumber = s.AllHeroNumber;
    fresh->AllArtifactNumber = s.AllArtifactNumber;
    fresh->AllTitleNumber = s.AllTitleNumber;
    fresh->OneTilteAllStageNumber = s.OneTilteAllStageNumber;
    fresh->TowerStageStaminaMax = s.TowerStageStaminaMax;
    SavedFields::ResetDefaults(*fresh);

    const std::string keptKeys[] = {s.LoginStateNumber_Key, s.LanguageSelect_Key, s.SFXVolume_Key, s.BGMVolume_Key,
                                    s.FPSSelect_Key};
    std::vector<std::pair<std::string, nlohmann::json>> before;
    std::vector<std::string> keys;
    for (const SavedFields::Entry& e : SavedFields::All()) {
        if (!e.value) continue;
        // Added before the kept-key test, so the kept fields are written in the same save with
        // their present values.
        keys.push_back(e.key);
        if (std::find(std::begin(keptKeys), std::end(keptKeys), e.key) != std::end(keptKeys)) continue;
        std::optional<nlohmann::json> value = SavedFields::getJson(*fresh, e.key);
        std::optional<nlohmann::json> old = SavedFields::getJson(s, e.key);
        std::string error;
        if (!value || !old || !SavedFields::setJson(s, e.key, *value, error)) {
            engine::logError("login", "초기화 실패 (", e.key, "): ", error);
            continue;
        }
        // Noted only once the new value is in, so the undo touches just the fields that were
        // changed.
        before.emplace_back(e.key, std::move(*old));
    }
    if (!s.SaveKeys(keys)) {
        // The file still holds the last account's copy, so memory does too.
        for (auto& [key, value] : before) {
            std::string error;
            SavedFields::setJson(s, key, value, error);
        }
        return false;
    }
    // Runs only after the save succeeded, so that what the manager derives from its fields is
    // worked out from the reset values and not the last account's.
    s.RecountOwned();
    s.HeroStatCalMake_All();
    s.HeroClassUpgradeSettingCode();
    return true;
}
