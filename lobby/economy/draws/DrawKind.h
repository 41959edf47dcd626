#pragma once
// What differs between the hero draw and the artifact draw: the fields, keys, names and numbers
// the one draw routine is run with.

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "lobby/shell/MainScene.h"

struct MainScene::DrawKind {
    bool heroes;
    const char* rootName;
    const char* backName;
    const char* perButton;
    const char* gaugeName;
    engine::GameObject* MainScene::* buttons[4];  // gem x1, gem x11, legend x1, legend x10
    int MainScene::* price;
    std::vector<int> MainScene::* tierPer;
    std::vector<int> MainScene::* tierCount;
    int MainScene::* buttonNumber;
    int Singleton::* normal;
    int Singleton::* legend;
    std::string Singleton::* normalKey;
    std::string Singleton::* legendKey;
    const char* normalIcon;
    const char* legendIcon;
    const char* legendTitle;
    const char* normalTitle;
    const char* allContent;
    const char* oneContent;
    const char* cardTemplate;
    std::vector<bool> MainScene::* opened;
    std::vector<int> MainScene::* newIds;
    std::vector<int> MainScene::* tiers;
    int MainScene::* tierSetting;
    int Singleton::* gachaCount;
    std::string Singleton::* gachaCountKey;
    const char* bonusCode;
    int questKind;
    const char* logName;
    const char* oddsHeaders[4];
    engine::Vector2 effectScale;
};
