#pragma once
// The battle scene's one controller. It holds the whole state of a battle as plain fields; its
// methods are the battle's logic, one .cpp per feature under battle/. Each feature keeps its
// fields and methods in its own section below.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/maps/MapLayout.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

class Singleton;

// The record on one tile object.
class GroundInfo : public engine::Behaviour {
public:
    bool HeroCheck = false;
    int HeroNumber = 0;
    int HeroMergeGrade = 0;
    bool Gound_Attack_X_Check = false;  // sealed by a boss skill: its hero does not attack
};

class GameScene : public engine::Behaviour {
public:
    GameScene();
    ~GameScene() override;

    // ---- frame: start order, per-frame step, back key, app pause (battle/field/frame) --------
    bool TestModeCheck = false;
    float PlayTime = 0;      // real seconds of play (frame time / GameSpeed)
    float WavePlayTime = 0;  // game seconds since the wave began
    int GroundTouch_m_Mask = 0, Character_m_Mask = 0, Monster_m_Mask = 0;
    float ScreenRate = 1;
    engine::MaterialPropertyBlock Mpb_RimColorW;
    engine::MaterialPropertyBlock Mpb_SlowColor;
    std::array<std::shared_ptr<const engine::Sprite>, 5> TierImage{};
    engine::GameObject* GroundMoveEffect = nullptr;
    float GameSpeed = 0;
    bool isPaused = false;
    engine::RoutineHandle WorldBossTimeResetSaveRoutine;
    float WorldBossSaveTimeInterval = 0;
    bool StageEndCheck = false;  // the stage is over

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void GameStart();
    void BackButtonTouch();
    // The order GameStart ran its steps in, for tests and the developer log.
    std::vector<std::string> StartOrder;
    // Wall-clock seconds since the epoch for "SaveLastTime"; tests replace it.
    std::function<double()> WallClock;
    static double SystemNow();

    // ---- field grid and tiles (battle/field/grid) --------------------------------------------
    int GroundAllNum = 0;
    int GroundAllNum_Use = 0;
    int HeroWaitingGroundLNum = 0;
    int HeroWaitingGroundNumber = 0;
    std::array<engine::Vector3, 65> GroundPoint{};
    std::array<GroundInfo*, 65> GroundObject{};
    std::array<engine::SpriteRenderer*, 65> GroundObjectColor{};
    std::array<bool, 65> GoundHeroSpaceCheck{};
    int GoundHeroSpaceNum = 0;
    std::array<int, 30> HeroGround_SameNum{};
    int HeroGround_SameCount = 0;  // entries of HeroGround_SameNum in use

    void GroundPointMake();
    void GroundColorCode(int num, float value);
    void GroundColorChange(int num, bool endCheck);
    int SelectGroundNumber = 0;  // tile of the held hero (hero placement)

    // ---- stage maps (battle/field/maps) ------------------------------------------------------
    std::array<engine::Vector3, 65> MonsterMoveLinePoint{};
    int MoveLineCount = 0;
    std::array<std::array<engine::Vector3, 65>, 10> MonsterMoveLinePointNew{};
    std::array<int, 10> MoveLineCountNew{};
    int MultiHoleCount = 0;
    int StageMap = 1;  // map id of a normal stage (from the stage data)

    void StageGroundSetting(int num);

    // ---- pools (battle/field/pools) ----------------------------------------------------------
    void ObjectPoolInputInfo();
    void Character_WeaponLoadCode(engine::GameObject* objectPoolObj, int num, int heroNum);
    void Character_SkillLoadCode(engine::GameObject* objectPoolObj, int num, int heroNum, int skillNum);
    int PoolEntryCount = 0;  // entries filled by ObjectPoolInputInfo
    // (key, template path) of every entry this battle registers, in order.
    std::vector<std::pair<std::string, std::string>> PoolEntries() const;

    // ---- panels, speed and bottom menu (battle/field/panels) ---------------------------------
    int GoldPoint = 0;
    engine::Text* GoldPointNumberText = nullptr;
    int GameSpeedCount = 1;
    engine::GameObject* GameSpeedSelectImage = nullptr;
    engine::GameObject* CanvasRect = nullptr;
    engine::GameObject* BottomButtonGroup = nullptr;
    engine::GameObject* ElementView = nullptr;
    engine::GameObject* HeroButton = nullptr;
    engine::GameObject* HeroBuyRoot = nullptr;
    engine::GameObject* LevelStatRoot = nullptr;
    engine::GameObject* UpgradeRoot = nullptr;
    float WaveStartTimeC = 0;
    float WaveStartTimeShort = 0;
    float WaveStartTime = 0;
    bool HeroAutoMergeCheck = false;
    engine::GameObject* WaveStartTouchImage = nullptr;

    void UIMake();
    void GoldPointView();
    void GameSpeedButtonTouch(int num, engine::GameObject* button);
    void GameSpeedButtonTouchN(engine::GameObject* button);
    void ApplyGameSpeed();
    void RegameTouch();
    void ChangeBottomUIContent();
    void BottomSelectButtonColorSetting(engine::GameObject* button);
    void HeroButtonTouch();
    void HeroImageButtonTouch(int num);
    void HeroDetailViewButtonTouch();

    // ---- pause, detail and damage panels (battle/results) ------------------------------------
    bool PauseCheck = false;
    engine::GameObject* PauseRoot = nullptr;
    engine::GameObject* DetailViewRoot = nullptr;
    bool HeroDamageViewCheck = false;
    void GameStopButtonTouch();
    void PauseCloseButtonTouch();
    void HeroDetailViewCloseButtonTouch();
    void HeroDamageViewButtonTouch();

    // ---- monsters: spawning, health bars, castle (battle/field/monsters, battle/combat) ------
    // spawn number, path point index, ground offsets, summoned, tower entrance 0..6
    void MonsterMake(int num, int pos, float posMoveX, float posMoveZ, bool summonCheck, int multiHoleNumber);
    // (monster fields go here)

    // ---- stages and waves (battle/field/stage, battle/field/waves) ---------------------------
    // (stage and wave fields go here)

    // ---- heroes: purchase, placement, badges (battle/field/heroes) ---------------------------
    // (hero fields go here)

    // ---- construction sizes of the later features' containers ----------------------------
    std::array<int, 9> HeroSelectNumber{};
    std::array<int, 5> HeroBuySelectNumber{};
    std::array<std::shared_ptr<const engine::Sprite>, 50> HeroSprite{}, HeroSkillSprite{};
    std::array<engine::Color, 5> HeroGradeColor{}, HeroGradeColor_bar{}, HeroTierColor{};
    std::array<std::shared_ptr<const engine::Sprite>, 10> HeroClassSprite{};
    std::array<int, 6> HeroPriceA{};
    std::array<float, 10> LogSaveData{};
    std::array<engine::Color, 11> MonsterHpbarColor{};
    std::array<int, 10> StatDataListLevel{};
    std::array<std::shared_ptr<const engine::Sprite>, 30> ItemSprite{};
    std::array<int, 30> TowerRewardNum{};
    std::array<std::string, 30> TowerRewardName{};
    std::array<float, 70> ArtifactEffectValue{};
    std::array<bool, 100> SoundLimitCheck{};
    std::array<float, 65> StageMonsterDelayTime{};
    std::array<int, 65> StageMonsterCount{}, StageMonsterSelectNum{};
    std::array<int, 20> M_HoleCount{};
    std::array<std::array<int, 7>, 20> M_HoleNumber{};
    std::array<int, 20> M_HoleStartNum{}, M_SelectArtifact{}, M_SelectArtifactExcept{}, M_ArtifactRandNumber{},
        M_ArtifactRandID{};
    std::array<bool, 20> M_SelectArtifactCheck{};
    std::array<int, 5> ArtifactRandSelect{};
    std::array<std::shared_ptr<const engine::Sprite>, 40> ArtifactImageSprite{};
    std::array<bool, 30> AddArtifactWaveSetting{};
    int allTitleNumber = 5;
    int TutorialHeroRandMakeCount = 1;
    int StageCount = -1;  // empty spawn plan

    // ---- steps of features that are built later; each keeps its place in the start order ----
    void StageDataMake();
    void MonsterInit();
    void CastleMake();
    void ArtifactMake();
    void StageMake();
    void HeroDamageViewMake();
    void TutorialMake();
    void HeroBuyMake();
    void LevelStatPointMake();
    void UpgradeMake();
    void DetailViewMake();
    void StageEndMake();
    void PauseMake();
    void GroundTouchUpdate();
    void HeroGradeImageUpdate();
    void MonsterHpbarUpdate();
    void WaveStartButtonTouch();
    void WorldBossTimeResetSave();
    void SceneFadeIn();
    void ChangeBattleMusic();
    void PollServer();
    void SelectionRingUpdate();
    void ShowNoticePopup(int code);
    void ButtonSound();
    // The map id this battle's kind plays on.
    int StageMapId() const;

    // The global manager; the battle cannot run without one.
    Singleton& S() const;

private:
    engine::Routine StageStartTime();
    void SetStartStep(const char* name) { StartOrder.emplace_back(name); }
};

// Registers the battle scene "GameScene" and the battle's code-built templates.
void RegisterGameScene(engine::World& world);
