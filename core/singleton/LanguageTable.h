#pragma once
// Which interface language and which server table set a device language leads to.

#include <string>

struct ServerTableSet {
    std::string interfaceLanguage;  // language name set on the localisation service
    int languageSelect = 0;         // the same as a Language value
    std::string rankingTable;
    std::string fightStageTable;
    std::string worldBossTable;
    std::string rankingUUID;
};

// deviceLanguage is the device's system language name ("Korean", "Japanese", "French", ...).
ServerTableSet ServerTableSetFor(const std::string& deviceLanguage);
