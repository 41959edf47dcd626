#pragma once
// One row of the artifact table, and the effect values one artifact gives a battle.

#include <array>
#include <string>

struct ArtifactInfoData {
    int ID = 0;
    std::string 이름;         // name term
    int 등급 = 0;             // grade 1..5
    float 기본값 = 0;         // main effect at level 1
    float 성장값 = 0;         // main effect growth per level
    std::string 퍼센트;       // unit text written after a value
    std::array<float, 4> LevelValue{};  // {0, Lv3Value, Lv6Value, Lv10Value}
    float Lv3Value = 0;
    float Lv6Value = 0;
    float Lv10Value = 0;
    std::array<int, 4> 레벨번역키{};     // {번역키, Lv3번역키, Lv6번역키, Lv10번역키}
    int 번역키 = 0;           // effect id of the main effect
    int Lv3번역키 = 0;
    int Lv6번역키 = 0;
    int Lv10번역키 = 0;
};

// Effect slots of a battle: ids 1..68 are effects, 69 is "none", 70 the number of slots.
constexpr int ArtifactEffectNone = 69;
constexpr int ArtifactEffectCount = 70;

struct ArtifactEffectData {
    std::array<float, ArtifactEffectCount> Value{};
};
