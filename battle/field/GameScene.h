#pragma once
// The battle scene's one controller. It holds the whole state of a battle as plain fields; its
// methods are the battle's logic, spread over one folder per feature under battle/. Read this
// header as the map of that class: each section below says which folder holds its code.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/maps/MapLayout.h"
#include "battle/combat/heroes/HeroStatRecords.h"
#include "core/tables/CharacterInfoData.h"
#include "core/tables/CSVReader.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
class Tween;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

class Singleton;
class MonsterInfo;
class HeroInfo;
class ArtifactEffect17_Script;
struct GroundTouchHit;

// The record on one tile object.
class GroundInfo : public engine::Behaviour {
public:
    bool HeroCheck = false;
    int HeroNumber = 0;
    int HeroMergeGrade = 0;
    bool Gound_Attack_X_Check = false;  // sealed by a boss skill: its hero does not attack
};

// How this header is kept: one section per feature folder. A section's title line names, in its
// last parentheses, the folder (or file) that holds the code of the methods declared in it;
// tools/checks/check_controller_sections.py fails the build's tests when a method is defined
// anywhere else. A new feature adds its own section, or its methods to the section of the folder
// it writes them in.
//
// Pointers to objects: the panels, labels, tiles and pooled objects these fields point to belong
// to the battle scene, which owns this controller too; they are built before GameStart, pooled
// objects are parked rather than destroyed, and all of them go with the scene. So a plain pointer
// to them stays valid for the controller's whole life. What can go earlier (a hero handed back to
// its pool while it is held, an effect under a monster) is kept as a Weak<T>.
class GameScene : public engine::Behaviour {
public:
    // ---- frame: start order, per-frame step, back key, app pause (battle/field/frame) --------
    // The battle controller of the world's active scene, or nullptr outside a battle.
    static GameScene* Of(engine::World& world);
    GameScene();
    ~GameScene() override;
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
    // Hands the game server's waiting replies to their handlers.
    void PollServer();
    // One-wave world-boss battles the scene may bind: boss 10000 or 10010 comes at the next wave.
    void Stage_WorldBoss_0_1();
    void Stage_WorldBoss_1_1();
    // The global manager; the battle cannot run without one.
    Singleton& S() const;
    // The scene's fade-in and the shared notice popup, through the manager.
    void SceneFadeIn();
    void ShowNoticePopup(int code);
    // The order GameStart ran its steps in, for tests and the developer log.
    std::vector<std::string> StartOrder;
    // Wall-clock seconds since the epoch for "SaveLastTime"; tests replace it.
    std::function<double()> WallClock;
    static double SystemNow();

private:
    void SetStartStep(const char* name) { StartOrder.emplace_back(name); }

public:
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

    // ---- battle panels: hero detail, pause menu, damage ranking (battle/results/panels) --------
    // The detail panel: stats, skill text, tier, class and element of a placed hero or a card's.
    engine::GameObject* DetailViewRoot = nullptr;
    engine::GameObject* HeroDetailBack = nullptr;
    engine::GameObject* StatViewRoot = nullptr;  // six rows, each with its value text "NText"
    engine::GameObject* ItemDetailBack = nullptr;
    engine::GameObject* SkillExpContent = nullptr;
    engine::GameObject* SkillStatContent = nullptr;
    engine::GameObject* SkillExpText = nullptr;  // carries the skill description's localised text
    void DetailViewMake();
    void HeroDetailViewCloseButtonTouch();
    // A placed hero (num: its hero id), and a purchase card's hero (num: its team slot).
    void AllDetailInfoReset(HeroInfo* hero, int num);
    void AllDetailInfoReset_Base(const CharacterInfoData& heroData, int num);
    void StatViewCode(float atk, float atkSpeed, float atkRange, float criChance, float criAtk, float maxMp);
    void StatViewReset(HeroInfo* hero);
    void StatViewReset_Base(const CharacterInfoData& heroData);
    void StatViewColorSetting();
    // check 1: num is a hero id; check 0: num is a team slot.
    void HeroDetailViewReset(int num, int heroTier, int check);
    // The six stat rows as the panel prints them.
    static std::array<std::string, 6> StatViewTexts(float atk, float atkSpeed, float atkRange, float criChance,
                                                    float criAtk, float maxMp);

    // The pause menu: child 0 of PauseRoot; the battle stands still (time scale 0) while it is open.
    bool PauseCheck = false;
    engine::GameObject* PauseRoot = nullptr;
    void PauseMake();
    void GameStopButtonTouch();
    void PauseCloseButtonTouch();
    // 1 continue, 2 retry, 3 exit to the lobby.
    void PauseAfter_ButtonTouch(int num);

    // The damage ranking: one cell per hero tile, the live heroes' cells first, re-sorted every
    // second of game time by damage dealt. A hero's DamageViewNum is the index of its cell.
    engine::GameObject* DamageViewRoot = nullptr;
    bool HeroDamageViewCheck = false;        // slid open
    bool HeroDamageViewButtonCheck = false;  // the pointer was just used on the list
    void HeroDamageViewMake();
    void HeroDamageViewButtonTouch();
    void HeroDamageViewSetting(int num, HeroInfo* hero);
    void HeroDamageViewMerge(HeroInfo* hero);
    // After a boss skill took a grade from the hero.
    void HeroGradeColorSetting(HeroInfo* hero);
    void HeroDamageViewDel(HeroInfo* hero);
    void HeroDamageViewDesc();
    void DamageViewCellButtonTouch(engine::GameObject* cell);
    void DamageButtonViewReset();
    void DamageScrollViewTouch();

private:
    // The cell's grade number ("M" at the top grade) and its one shown grade mark.
    void DamageCellGrade(engine::GameObject* cell, HeroInfo* hero);

public:
    // ---- first-battle tutorial (battle/results/tutorial) -------------------------------------
    engine::GameObject* TutorialRoot = nullptr;
    std::shared_ptr<engine::Tween> TutorialHeroMoveHandSeq;  // the placing hand's loop
    void TutorialMake();
    // Leaves page num for page num + 1 and runs that change's step.
    void TutorialNext(int num);
    void Tutorial_BaseTouch(int num);
    void Tutorial_EndTouch();
    // Restarts the placing hand of page 4 while TutorialCount is 1.
    void TutorialHeroMove();
    // Page k of the running tutorial (nullptr when there is none).
    engine::GameObject* TutorialPage(int k) const;

    // ---- battle items: the bag and the chest's delivery (battle/results/items) ---------------
    int SlotNumber = 0;
    engine::GameObject* ItemContent = nullptr;  // the bag's slots, children 0..SlotNumber - 1
    engine::GameObject* ItemButton = nullptr;   // the bag's tab, with "ItemText" and "Image1"
    engine::GameObject* ItemRoot = nullptr;
    // The bag, its tab and the item pictures; part of UIMake.
    void ItemBagMake();
    void ItemButtonTouch();
    void ItemGetMake(int num);
    void ItemTextSetting();
    void ItemBackColorSetting(engine::GameObject* slot, int id);
    void ItemMoveAction(engine::GameObject* item);
    void BagAniAction();

    // ---- monsters: spawning and health bars (battle/field/monsters) -------------------------
    void MonsterInit();
    // spawn number, path point index, ground offsets, summoned, tower entrance 0..6
    void MonsterMake(int num, int pos, float posMoveX, float posMoveZ, bool summonCheck, int multiHoleNumber);
    // Live monsters' roots in spawn order, and their health bars at the same index.
    std::vector<engine::Weak<engine::GameObject>> MonsterList;
    std::vector<engine::Weak<engine::GameObject>> MonsterHpbarList;
    float MonsterSlowSpeed = 0.3f;
    float BossMonsterSlowSpeed = 0.8f;
    float WorldBossMonsterSlowSpeed = 0.9f;
    float StunRes = 1;
    engine::GameObject* MonsterMoveLine = nullptr;
    static int MonsterIDMat(int type);
    void MonsterHpbarUpdate();
    void MonsterLevelHPbarColor();
    void MonsterHpBarColorSetting(MonsterInfo* monster, engine::GameObject* monsterHpbar);
    void MonsterSkillSummonDelay(float time, int monsterNum, MonsterInfo* monsterinfo, int rand, float posMoveX,
                                 float posMoveZ, int holeNum);
    void Boss1_Skill_1(int num, float time);
    // The list index of a monster root, -1 when it is not live.
    int MonsterListIndex(const engine::GameObject* root) const;
    // Read by the spawner; the wave feature owns and sets them (kept here until it lands).
    int WaveNumber = 0;
    int MonsterAllNum = 0;
    int MonsterDeathNum = 0;
    engine::Text* RemainMonsterNumText = nullptr;
    float RankingMonsterHPWave = 0;
    std::string RankingMonsterElementWave = "나무";
    float RankingBossHP = 0;
    float WorldBossHP = 0;

private:
    engine::Routine MonsterSkillSummon(float time, int monsterNum, int rand, float posMoveX, float posMoveZ,
                                       int holeNum);
    engine::Routine Boss1_Skill_1_Reset(int num, float time);

public:
    // ---- castle: its health, monsters' attacks on it, the end of a battle (battle/field/castle)
    float CastleMaxHp = 100;
    float CastleHp = 100;
    engine::GameObject* CastleHpRoot = nullptr;
    engine::Image* CastleHpbar = nullptr;
    engine::Text* CastleHpText = nullptr;
    float CastleYPos = 0;
    engine::GameObject* CastleRoot = nullptr;
    engine::GameObject* Castle = nullptr;
    bool GameOverCheck = false;
    bool Artifact_DamageAllDefense = false;
    void CastleMake();
    void CastleHpChange();
    void CastleHpPosSetting();
    // `monster` is the attacker's model (child 0 of its root), or nullptr for a hit no living
    // attacker stands behind (a shot whose boss has died): the hooks that act on the attacker
    // then leave it out.
    void Collision_MonsterAttackDamage(int damage, engine::GameObject* monster);

    // ---- stages and waves: stage data and kinds, spawn plans, wave start (battle/field/stage, battle/field/waves)
    // One wave of a normal stage: its groups (spawn number, count) in table order, and into how
    // many chunks every group is cut.
    struct StageData {
        std::vector<int> ID;
        std::vector<int> MCount;
        int Div = 0;
    };
    // One entry of a wave's spawn plan: the wait before each of its monsters, which, how many.
    struct StageSpawnEntry {
        float DelayTime = 0;
        int SelectNum = 0;
        int Count = 0;
    };
    std::vector<StageData> StageDataList;
    int WaveNumberAll = 0;
    std::string WaveString;
    std::string StageString;   // stage label of the stage-end log
    std::string StageTextStr;  // stage title as shown
    bool StageFCheck = false;  // a wave has been started
    int MonsterDeathNumQuest = 0;
    int StageDataResultCount = 0;
    engine::Text* WaveNumberText = nullptr;
    engine::Image* RoundViewBack = nullptr;
    engine::GameObject* WaveStartButton = nullptr;
    engine::Text* WaveTimeText = nullptr;
    bool StageStartCheck = false;  // a wave is running
    bool MonsterEndCheck = false;  // every monster of the running wave is out
    // The running wave's plan, as long as the wave needs; StageCount is its last index.
    std::vector<StageSpawnEntry> StagePlan;
    int FightStageAddGoldPoint = 0;
    double FightStageScoreCal = 0;
    bool DamageCheckTimeUp = false;  // the damage test's time is over: the battle stays frozen
    // The world-boss row's heartbeat talks to the server through this (a stand-in until the
    // server client joins the game; tests put in their own).
    std::shared_ptr<class WorldBossRowClient> WorldBossRow;

    void StageDataMake();
    void StageMake();
    // The map id this battle's kind plays on.
    int StageMapId() const;
    void StageDataCode(const CSVTable& rows, int row);
    std::array<std::vector<int>, 2> StageDataDivCode(int stageWave);
    void WorldBossTimeResetSave();
    engine::Routine WorldBossTimeResetSave(float time);
    static int StageDataRowIndex(int title, int stage);
    static void StageDataWaveParse(const std::string& text, StageData& wave);
    void StageRoundMake();
    void StageValueSetting();
    void StageEffectMake();
    void BossAppearEffect();
    void WaveStartButtonTouch();
    void WaveStartButtonPosSetting();
    engine::Routine StageStartTime(float time);
    engine::Routine Stage_MakeRound(std::vector<StageSpawnEntry> plan, int countNum, int monsterCountNum);
    engine::Routine DamageCheckStageTimer(float time);
    // Plans of the kinds computed from the wave number.
    void StagePlanNormal();
    void StagePlanRanking();
    void StagePlanFight();
    void StagePlanWorldBoss();
    void StagePlanDamageCheck();
    void StagePlanAdd(float delayTime, int selectNum, int count);
    // Adds the stage and wave widgets (title, counter, banners) to the battle canvas.
    static void StageWaveWidgetsMake(engine::GameObject* canvas);
    // Set by features that come later; the waves read them already.
    bool ArtifactSelectTimeCheck = false;  // the tower's artifact pick is open
    float Artifact_SnowSkillTimer = 0;
    float Artifact_FrontMonsterSlowTimer = 0;

private:
    engine::Routine StageStartTime();

public:
    // ---- tower floors: set-up, spawn plans, the many-entrance spawner (battle/field/tower) -----
    // A floor is 10 waves on the seven-entrance map; after waves 1 to 8 the player picks one of
    // the tower's own artifacts (the pick itself is the artifact feature's).
    void M_StageMake();
    void M_StageMonsterSetting();
    // Walks the wave's plan like the single-path spawner, each monster at the next entrance of
    // the wave's cycle; `holeCount` is the position in that cycle and travels with the routine.
    engine::Routine Stage_MakeRound_Multi(std::vector<StageSpawnEntry> plan, int countNum, int monsterCountNum,
                                          int holeCount);
    // `count` distinct random integers of [min, max] in the order drawn (the artifact offers).
    std::vector<int> GetRandomInt(int count, int min, int max);
    // The boss of a floor's last wave.
    static int TowerBossOfFloor(int floor);
    // A floor's wave health, computed in single precision with powers of floats.
    static float TowerWaveHealth(int floor, int wave);
    engine::GameObject* MStageRoot = nullptr;
    engine::GameObject* Artifact_HeroMove = nullptr;
    int M_AllArtifactCount = 0;
    std::string SelectedArtifactViewTemplate;  // one line of the list of chosen artifacts
    engine::Color LevelEffectColor_White{1, 1, 1, 1};
    engine::Color LevelEffectColor_Black{1, 1, 1, 0.5f};
    // Pictures of the tower's artifacts by artifact id, sized to the artifact table's largest id.
    std::vector<std::shared_ptr<const engine::Sprite>> ArtifactImageSprite;

public:
    // ---- heroes: purchase, placement, badges (battle/field/heroes) ---------------------------
    // Heroes in purchase order and their badges at the same index. Hero objects are pooled and
    // never destroyed during a battle, so the pointers live as long as the battle scene.
    std::vector<HeroInfo*> HeroList;
    std::vector<engine::GameObject*> HeroGradeList;
    std::vector<CharacterInfoData> HeroDataList;  // the battle's own copy of the hero table
    // Filled by the stat-level, class-upgrade and item features; read by every stat recompute.
    std::vector<StatData> StatDataList;
    std::vector<ClassUpgradeData> ClassUpgradeDataList;
    std::vector<ItemData> ItemDataList;
    engine::GameObject* HeroSelectBack = nullptr;
    // The upgrade panels' cell lists, whose price colours follow the gold; found once (they are
    // hidden most of the time, and a hidden object is slow to find by name).
    engine::GameObject* UpgradeContentList = nullptr;
    engine::GameObject* StatContentList = nullptr;
    int HeroSNumber = 3;
    int HeroRandMaxNumber = 8;
    int HeroMaxGrade = 5;
    engine::Text* ReRollPriceText = nullptr;
    int ReRollPrice = 50;
    engine::Text* RandomHeroPriceText = nullptr;
    int RandomHeroPrice = 80;
    int HeroItemHaveMax = 2;
    engine::GameObject* RandomHeroBuyButton = nullptr;
    engine::GameObject* HeroMakeViewEffect = nullptr;
    bool LogSaveDataCheck = false;
    bool tutorialHeroSelectCheck = false;
    // Merge-candidate markers of the held hero (pooled effects).
    std::vector<engine::Weak<engine::GameObject>> MergeViewEffectList;

    void HeroBuyMake();
    void HeroBuyPanelMake();  // the panel's widgets, when the scene has none yet
    void HeroOptionValueMake();
    void HeroBuyAfterInfoChange(int num, engine::GameObject* heroImageButton, bool effectPlayCheck);
    // heroImageButton nullptr: the random-hero purchase.
    void HeroBuyButtonTouch(int num, engine::GameObject* heroImageButton);
    void ReRollButtonTouch(int reRollPrice);
    void heroBuyBackXButtonTouch();
    void HeroBuyTextColorSetting();
    void EffectMake(float time, const std::string& name, engine::GameObject* target, float hpos);
    engine::Routine EffectMakeRemove(float time, engine::Weak<engine::GameObject> effect);
    // Gives a pooled effect back to the pool after `time` seconds of game time.
    void EffectReturnAfter(float time, engine::GameObject* effect);
    int HeroListNumber(int groundnumber) const;

    // badges
    void HeroGradeImageUpdate();
    void HeroGradeImageView(HeroInfo* heroRoot, int grade, engine::GameObject* badge);
    void HeroMpGetView(HeroInfo* heroRoot, engine::GameObject* badge, float getMp);
    void ClassImageSetting(const std::string& classType, engine::Image* classImage);
    static engine::Color HeroElementColorSetting(const std::string& type);
    void UpgradeClassImageView(bool check);

    // placement, moving and selling
    bool MouseDownCheck = false;
    engine::Weak<engine::GameObject> SelectHeroObj;  // the hero last pressed
    int SelectHeroGroundNumber = 0;
    int GroundSelectHeroListNum = 0;
    int HeroSelectImageViewHideNum = 0;
    engine::GameObject* HeroSellGoldViewRoot = nullptr;
    engine::GameObject* SelectHeroImageView = nullptr;
    engine::GameObject* SelectHeroImageViewRoot = nullptr;
    engine::GameObject* HeroSelectGroundImage = nullptr;
    engine::GameObject* HeroDetailViewButton = nullptr;
    int TutorialStep1Count = 0;
    int Artifact_HeroMoveNum = 0;  // relocation charges of the artifact
    void GroundTouchUpdate();
    void SelectionRingUpdate();
    void HeroMoveAction(int groundnumber, int herolistnumber, bool check);
    void HeroGroundMoveCode(int herolistNumber_select, int herolistNumber_goal, int goalGroundNumber);
    void HeroRemove(HeroInfo* hero, engine::GameObject* heroGrade);
    engine::Routine HeroRemoveDelay(float time, engine::Weak<engine::GameObject> hero,
                                    engine::Weak<engine::GameObject> heroGrade);
    void HeroSellPrice();
    void HeroTouchViewImageCard(int num, int heroTier);
    engine::Routine HeroSelectImageViewHide(float time);
    void HeroSelectGroundImagePosition();
    void HeroSelectGroundImageSetActiveFalse();
    void HeroDetailViewButtonPosition();
    void MergeViewEffectRemove();
    void HeroMoveEffectAt(int tile);  // the placement flash, returned to the pool after 3 s

    // What a drop of the held hero on tile r meets, from the tile records of its tile s and of r.
    // The release acts on it and the drop marker shows it; each has its own answer per case.
    enum class DropCase {
        NotAHeroTile,     // no tile, the source tile itself, or a tile heroes cannot stand on
        OtherHero,        // r empty or holding another kind of hero
        SameHeroOtherGrade,
        SameHeroMergeable,  // same kind and grade, grade <= 4
        SameHeroTopGrade,   // same kind, both at the top grade
    };
    DropCase DropCaseOf(int s, int r, bool rIsGround) const;

private:
    // The steps of GroundTouchUpdate, in the order a frame runs them.
    HeroInfo* GroundTouchPress(const GroundTouchHit& hit);  // the hero picked up, if any
    void GroundTouchRelease(HeroInfo* held, const GroundTouchHit& hit);
    void GroundTouchHold(HeroInfo* held, const GroundTouchHit& hit);
    // The release's drop on hero tile r: sets the tile the release finishes with; false when the
    // drop ended the release itself (a merge).
    bool GroundDropOnHeroTile(HeroInfo* held, int s, int r, int& finishTile);
    bool HeroMoveChargeLeft() const { return Artifact_HeroMoveNum > 0; }
    void HeroMoveChargeSpend();

public:
    // ---- merging (battle/field/merge) --------------------------------------------------------
    // The merge of the hero held on tile s into its equal on tile r (the release asks for it).
    void HeroMergeAction(int s, int r);
    // The merge flash of HeroList[index] by its grade, back in the pool after 3 s.
    void MergeEffectMake(int index);
    // Shows the standing hint on every hero that has a partner to merge with.
    void HeroMergeViewCode();

    // ---- stat levels and class upgrades (battle/field/upgrades) ------------------------------
    // Both start at level 0 every battle and are never saved; the hero stat computation reads
    // StatDataList and ClassUpgradeDataList. StatDataListLevel holds the levels already applied.
    engine::Color StatValueColorBase{1, 1, 1, 1};    // a row's value once applied
    engine::Color StatValueColorChange{0, 1, 0, 1};  // a row's value still pending
    int StatInitValue = 100, Stat_UpValue = 100;     // a stat level costs 100 + 100 x level
    float UpgradeValue = 0.35f;                      // attack per class level
    int UpgradePrice = 100, UpgradePrice_UpValue = 100;
    engine::GameObject* StatContent = nullptr;       // the stat cells, child k for row k
    engine::GameObject* LevelStatButton = nullptr;
    engine::GameObject* UpgradeContent = nullptr;    // the class cells, child k for row k
    engine::GameObject* UpgradeButton = nullptr;
    // The kill counter: thresholds after 10 kills, then 15 more, 20 more, ...
    int StatLevel = 0, StatExp = 0, MaxStatExp = 10, FirstStatExp = 10, ExpLvInc = 5;

    void LevelStatPointMake();
    void UpgradeMake();
    void LevelStatButtonTouch();
    void UpgradeButtonTouch();
    void LevelStatBackXButtonTouch();
    void UpgradeBackXButtonTouch();
    // Buys one level of stat row `num`; `button` is the row's cell, `statNumText` its value text.
    void LevelUpButtonTouch(int num, engine::GameObject* button, engine::Text* statNumText);
    // Buys one level of class row `num`; `cell` is the row's cell.
    void UpButtonTouch(int num, engine::GameObject* cell);
    void LevelStatPointReset(int num, engine::GameObject* button, engine::Text* statNumText);
    void LevelStatOKButtonTouch();
    void RemainStatView();
    void StatTextSetting();
    // The kill counter; the hits call it with 1 for every monster killed.
    void ExpGet(int num);
    int StatPrice(int row) const;        // the next level of stat row `row`
    int UpgradeRowPrice(int row) const;  // the next level of class row `row`
    // The two panels' frames and their cells' parents, when the scene brings none.
    void UpgradePanelsMake();
    static engine::GameObject* PanelContent(engine::GameObject* root);

    // ---- battle sound cues (battle/field/sound) -----------------------------------------------
    void ChangeBattleMusic();
    void ButtonSound();
    // Plays an effect slot; limitcheck 1 holds the slot shut for 0.02 s of game time after it starts.
    void SoundSFX_Make(int limitcheck, int soundNum, float vol, bool loop, float pitch);
    void SoundSFX_Input(int limitCheck, int soundnum, float volume, bool repeat, float pitch);
    void SoundSFX_Merge(int level);
    void SoundSFX_Attack_Sword();
    void SoundSFX_Attack_Archer();
    void SoundSFX_Attack_Wizard();
    void SoundSFX_Attack_Gun();
    void SoundSFX_Attack_Punch();
    void SoundSFX_Hero1_Skill1();
    void SoundSFX_Hero2_Skill1();
    void SoundSFX_Hero3_Skill1();
    void SoundSFX_Hero4_Skill1();
    void SoundSFX_Hero5_Skill1();
    void SoundSFX_Hero5_Skill2();
    void SoundSFX_Hero6_Skill1();
    void SoundSFX_Hero7_Skill1();
    void SoundSFX_Hero8_Skill1();
    void SoundSFX_Hero9_Skill1();
    void SoundSFX_Hero10_Skill1();
    void SoundSFX_Hero11_Skill1();
    void SoundSFX_Hero12_Skill1();
    void SoundSFX_Hero13_Skill1();
    void SoundSFX_Hero14_Skill1();
    void SoundSFX_Hero15_Skill1();
    void SoundSFX_Hero16_Skill1();
    void SoundSFX_Hero17_Skill1();
    void SoundSFX_Hero18_Skill1();
    void SoundSFX_Hero19_Skill1();
    void SoundSFX_Hero20_Skill1();
    void SoundSFX_Hero21_Skill1();
    void SoundSFX_Hero21_Skill2();
    void SoundSFX_Hero22_Skill1();
    void SoundSFX_Hero24_Skill1();
    void SoundSFX_Hero27_Skill1();
    void SoundSFX_Hero27_Skill2();
    void SoundSFX_Hero28_Skill1();
    void SoundSFX_Hero29_Skill1();
    void SoundSFX_Hero31_Skill1();
    void SoundSFX_Hero32_Skill1();
    void SoundSFX_Hero33_Skill1();
    void SoundSFX_Hero34_Skill1();
    void SoundSFX_Hero35_Skill1();
    void SoundSFX_Hero36_Skill1();
    void SoundSFX_Artifact15();
    void SoundSFX_Artifact16();
    void SoundSFX_Boss_Sumon();
    void SoundSFX_Boss_Sumon2();
    void SoundSFX_Boss1_Skill1();
    void SoundSFX_Boss2_Skill1();
    void SoundSFX_Boss3_Skill1();
    void SoundSFX_Boss3_Skill2();
    void SoundSFX_Boss3_Skill3();
    void SoundSFX_Boss4_Skill1();
    void SoundSFX_Boss4_Skill2();
    void SoundSFX_Boss4_Skill3();
    void SoundSFX_Boss6_Skill1();
    void SoundSFX_Boss7_Skill1();
    void SoundSFX_Boss8_Skill1();
    void SoundSFX_Boss8_Skill2();
    void SoundSFX_Boss10_Skill1();
    void SoundSFX_Boss10_Skill2();
    void SoundSFX_WorldBoss1_Skill1();
    void SoundSFX_WorldBoss1_Skill2();
    void SoundSFX_WorldBoss2_Skill1();

private:
    engine::Routine SoundSFX_Limit(float time, int num);
    void PlayCue(const char* cue);

public:
    // ---- hits, monster deaths, status effects, damage numbers (battle/combat/hits, battle/combat/damage)
    // The one routine every hit on a monster goes through. Callers use the named shapes below.
    void Collision_Monster(engine::GameObject* weaponObj, HeroInfo* hero, engine::GameObject* monster, float damage,
                           bool skillCheck, bool dotSkillCheck, bool artifactCheck, bool towerAttackCheck);
    // A hero's basic hit (a swing or a projectile without a skill), and a hit of its skill
    // (`weaponObj` the skill's object, nullptr for a direct one); `dot` for a damage-over-time tick.
    void HeroBasicHit(engine::GameObject* weaponObj, HeroInfo* hero, engine::GameObject* monster, float damage);
    void HeroSkillHit(engine::GameObject* weaponObj, HeroInfo* hero, engine::GameObject* monster, float damage,
                      bool dot = false);
    // A hit of the hero's artifact effect (no mana, the element only when the artifact says so).
    void ArtifactHit(HeroInfo* hero, engine::GameObject* monster, float damage);
    // A hit that no hero deals (the tower's, a world-wide artifact's).
    void TowerHit(engine::GameObject* monster, float damage);
    void MonsterDieMake(engine::GameObject* monster, engine::GameObject* hpbar, int index, bool bossCheck);
    void MonsterDeathGameCheckCode(bool summonCheck);
    // Battle counters kept by the hits and read by the stage end.
    long long MonsterKillScore = 0;     // damage dealt to non-summoned monsters, overkill taken off
    long long MonsterKillScoreNew = 0;  // points of killed non-summoned monsters
    long long MonsterKillScore_Wave = 0, MonsterKillScore_WaveNew = 0;  // their values when the last wave cleared
    long long BonusScore = 0, BonusScoreNew = 0;                        // fast-clear bonuses
    int GoldReward_MonsterKill = 0;  // +1 per monster, +10 per boss
    float DamageCheckLog = 0;        // the largest single hit of the battle
    std::string TreasureChestItemTemplate = "2Monster/TreasureChest_Item";  // the flying item icon
    engine::GameObject* DamageViewContent = nullptr;  // rows of the hero damage list
    static float HeroElementDamageSetting(const std::string& attack, const std::string& target);
    // The skill rule of the attacker's hero number on a skill hit; false ends the hit there.
    bool HeroSkillHitRule(engine::GameObject* weaponObj, HeroInfo* hero, engine::GameObject* monster,
                          MonsterInfo* info, float& damage, bool dotSkillCheck);
    void HeroDamageAddReset();
    void WaveClear();
    engine::Routine EmptyWaveClear();  // a wave that spawns nothing clears once its start is through
    engine::Routine MonsterDieMake_delay(float time, engine::Weak<engine::GameObject> monster,
                                         engine::Weak<engine::GameObject> hpbar, int index);
    engine::Routine TreasureChestRemove(float time, engine::Weak<engine::GameObject> startObj,
                                        engine::Weak<engine::GameObject> treasureChest_Item);
    engine::Routine TreasureChestRemove_ItemMove(float time, engine::Weak<engine::GameObject> treasureChest_Item);
    engine::GameObject* SkillObject(engine::GameObject* targetMonster, const std::string& weaponName);
    engine::Routine RemoveEffect(float time, engine::Weak<engine::GameObject> startObj);
    // status effects
    void MonsterStunAttack(float stunTime, engine::GameObject* monster, MonsterInfo* monsterInfo);
    void MonsterBackMoveAttack(MonsterInfo* monsterInfo, engine::GameObject* monster, float timeL);
    engine::Routine ReturnColorDelay(float time, engine::Weak<engine::GameObject> hit);
    engine::Routine MonsterBackMoveCheck(float time, engine::Weak<MonsterInfo> monster, int token);
    engine::Routine Hero6_SkillGethit(float time, float hero6Skill_Time, engine::Weak<HeroInfo> hero,
                                      engine::Weak<engine::GameObject> monster, float damage, bool skillCheck,
                                      bool dotSkillCheck);
    // Takes the slow tint off once the monster's slow has run out (`time` + 0.1 s later).
    engine::Routine MonsterGethit_SlowColor_Return(float time, engine::Weak<engine::GameObject> monster);
    // damage numbers
    void DamageTextMake(engine::GameObject* target, float damage, bool criticalCheck, bool castleCheck,
                        float elementDamgePer, bool artifactCheck, float hPos);
    static std::string DamageSimbolChange(float num);

private:
    // One hit on its way through Collision_Monster; its steps, in order, work on it.
    struct Hit;
    bool HitPrepare(Hit& hit);
    bool HitHeroBonuses(Hit& hit);
    void HitFieldBonus(Hit& hit);
    bool HitCriticalAndOptions(Hit& hit);
    void HitOptionSplash(Hit& hit);
    void HitElementAndDefences(Hit& hit);
    void HitTakeHealth(Hit& hit);
    void HitKill(Hit& hit);
    void HitFlash(Hit& hit);
    void HitDamageList(Hit& hit);

public:
    // ---- stage end: score, rewards, progress, result screen, bonus and replay limiter (battle/results/stageend)
    int GoldReward_Clear = 0;
    int GoldRewardAllNumber = 0;
    int TokenRewardAllNumber = 0;
    int TokenReward_Clear = 0;
    float TokenReward_GoldPer = 0.19f;  // tokens per kill gold
    long long AllScore = 0;
    float FightStage_CoinReward = 0;    // honor coins of a competition stage, before rounding up
    int FightStage_CoinReward_int = 0;  // the bonus's honor coins
    int AdsRewardAddNum = 2;            // bonus factor
    bool AdsRewardAvailable = false;    // the bonus can still be taken on this result screen
    bool StageFirstClear = false;       // this win was the stage's first clear
    engine::GameObject* StageEndRoot = nullptr;
    engine::GameObject* Canvas_Loading = nullptr;
    engine::GameObject* FadeImage = nullptr;
    engine::GameObject* AdsPopRoot = nullptr;
    engine::GameObject* AdsrewardCellContent = nullptr;
    engine::GameObject* AdsRewardRoot = nullptr;
    std::string RewardItemCell = "4UI/RewardItemCell";
    std::string AdsitemCell = "4UI/GameAddRewardCell";

    void StageEndMake();
    // Ends the battle once: 1 won (the last wave cleared), 0 lost (the castle fell).
    void StageEndView(int clearCheck);
    engine::Routine StageEndViewDelay(float time, int clearCheck);
    // The result step: score, quests, rewards, flags and progress, screens, log, full save.
    void StageEndResult(int clearCheck);
    void StageEndScoreMake();
    void StageEndRewardMake(int clearCheck);
    void StageEndOutcome(int clearCheck);
    void StageEndLog();
    // A cell under "RewardCellContent" for an amount above 0, granted at once.
    void RewardCellMake(const std::string& itemCode, int amount, bool firstClear, bool grouped);
    void StageEnd_HomeButtonTouch();
    void StageEnd_NextStageButtonTouch();
    void StageEnd_ReGameButtonTouch();
    void StageToMainCheckMake();
    void StageEndAdsRewardMake();
    void adsrewardItemCellMake(int itemIndex, int amount);
    void AdsItemPreViewMake(const std::string& itemCode, int amount);
    void StageEnd_AdsButtonButtonTouch();
    void AdsCloseButtonTouch();
    void AdsViewButtonTouch();
    void AdsRewardGet();
    void Ads_RewardItemCellMake(const std::string& itemCode, int itemIndex, int amount);
    void AdsRewardCloseButtonTouch();
    void MacroCheckMake();
    void MacroOKButtonButtonTouch();

    // ---- stage-end server records: competition, idle rewards, boss damage, ranking (battle/results/records)
    // Every record runs after the rewards are saved and never blocks the result screen; the
    // replies may come after the player has left it, and a failure is only logged.
    // The deck behind a ranking score, stored with it (its fields are the JSON names, in order).
    struct RankingSaveData {
        int Wave = 0;
        std::array<int, 9> HeroLevel{};
        std::array<int, 9> HeroID{};
        std::array<std::array<int, 6>, 9> HeroOptionID{};
        std::array<std::array<float, 6>, 9> HeroOptionValue{};
        std::array<int, 5> ArtifactLevel{};
        std::array<int, 5> ArtifactID{};

        RankingSaveData() = default;
        RankingSaveData(int wave, std::array<int, 9> heroLevel, std::array<int, 9> heroId,
                        std::array<std::array<int, 6>, 9> heroOptionId,
                        std::array<std::array<float, 6>, 9> heroOptionValue, std::array<int, 5> artifactId,
                        std::array<int, 5> artifactLevel);
        // The grids as lists of lists.
        nlohmann::ordered_json ToJson() const;
    };
    std::vector<RankingSaveData> RankingSaveDataList;

    // The battle's blocking read of the server clock: its "utcTime", or "" when it fails.
    std::string ServerTimeGet_R();
    // Competition stage n of the selected title and stage (1..15; 0 when they name none).
    int FightStageNumber() const;
    void FightClearTimeRewardGet();
    // The first clear's idle settlement, and its settling of one currency of the row as read
    // (static: the replies may come after the battle scene is gone).
    void StageClearTimeRewardGet();
    static void StageClearTimeRewardGet_Code(engine::World& world, const nlohmann::json& row,
                                             const std::string& timeColumn, const std::string& valueColumn, int rate,
                                             const std::string& tableName, int index, const std::string& now);
    // now - (the row's time in `timeColumn` + addHours hours), in milliseconds; 0 when the time is
    // "" (or is not a time). Reads the clock's text and the fixed "yyyy-MM-ddTHH:mm:ss.fffZ" form.
    static long long TimeRewardTimeCal(const nlohmann::json& row, int addHours, const std::string& timeColumn,
                                       const std::string& now);
    void RankingScoreMake();
    void RankingUpdateUserScore(const std::string& rowInDate, long long bestScore);
    void WorldBossDamageAdd(engine::GameObject* worldBossCell);
    // Ends the world-boss chain; `step` is where it stopped (1 the damage, 4 done).
    void WorldBossDamageAdd_End(bool successCheck, int step);

    // ---- artifacts: effect table, hooks in hits and castle hits, timers (battle/combat/artifacts)
    // Also the MP effects of waves and skills, and the weapon that circles a hero.
    // Effect N of this battle is ArtifactEffectValue[N] (ArtifactEffectState); it is on above 0.
    float ArtifactEffect(int n) const { return ArtifactEffectValue[static_cast<size_t>(n)]; }
    bool ArtifactOn(int n) const { return ArtifactEffectValue[static_cast<size_t>(n)] > 0; }
    // The chance checks' draw, a uniform whole number 0..99; tests put in their own.
    std::function<int()> ArtifactRandom;
    int ArtifactRoll();
    // The team's hero rows as the battle's copy of the hero table first had them. Every change
    // of the artifact bonuses rebuilds HeroDataList's team rows from these, so nothing drifts.
    std::vector<CharacterInfoData> HeroDataListBase;
    bool TowerHpZeroDefenseCheck = false;        // the castle's revive is used up
    bool TowerHp10Artifact_AddAtkCheck = false;  // the low-castle bonus is in the hero rows
    std::array<float, 3> TowerHp10Artifact_Amount{};  // effects 59, 60, 61 as they were when it went on

    void ArtifactMake();
    void ArtifactLevelEffectValueCal(int i, int artifactID, bool resetCheck);
    float ArtifactValueCal(int i);
    // Entries 1..69 of the table, summed anew from the artifacts `ids` at their saved levels.
    void ArtifactTableBuild(const std::vector<int>& ids);
    // The team's rows: the untouched copy, effects 1..5, then the low-castle bonus while it is on.
    void ArtifactHeroRowsRebuild();
    // Every hero's stats made again from the rows.
    void ArtifactHeroesRecompute();
    // The four repeating timers of the effects that are on (each restarted).
    void ArtifactTimersStart();
    // The relocations of effect 32 (rounded half to even) on the counter, which it shows.
    void ArtifactHeroMoveGrant();

    float ArtifactApply_Damage(HeroInfo* hero, float damage, MonsterInfo* monsterInfo);
    void ArtifactApply1(HeroInfo* hero, int index, MonsterInfo* monsterInfo, bool skillCheck, bool criticalCheck,
                        bool artifactCheck);
    void ArtifactApply_MonsterBomb(float getDamage, MonsterInfo* monsterInfo);
    // The delayed hits hold their monster with the life (DeathGeneration) they were aimed at.
    engine::Routine ArtifactDelay_15(float time, engine::Weak<engine::GameObject> monster, int generation,
                                     float artifactDamage, engine::Weak<HeroInfo> hero);
    engine::Routine ArtifactApply_DoubleAttack_Delay(float time, engine::Weak<HeroInfo> hero,
                                                     engine::Weak<engine::GameObject> monster, int generation,
                                                     float damage);
    engine::Routine ArtifactApply_MonsterBomb_Delay(float time, float getDamage, engine::Vector3 spot);
    // The living monster with the fewest path points left (the first of equals), or nullptr.
    engine::GameObject* ArtifactApply_FrontMonsterFind();
    void ArtifactApply_ScoreAdd();

    void ArtifactApply_MpGet_TowerGethit();
    int ArtifactApply_TowerGethit_Defense(int damage);
    int ArtifactApply_TowerGethit_FirstDefense(int damage);
    // `monster`: the attacker's model, or nullptr when no living attacker stands behind the hit.
    void ArtifactApply_TowerGethit_MonsterGetDamage(engine::GameObject* monster);
    void ArtifactApply_TowerHpZeroDefense();
    engine::Routine ArtifactApply_TowerHpZeroDefense_After(float time);
    void ArtifactApply_TowerGethit_Knockback(engine::GameObject* monster);
    void ArtifactApply_Tower10_AddStat();

    void ArtifactApply_MpGet_WaveStart();
    bool ArtifactApply_Mp_NextWave();
    void ArtifactApply_MpGet_SkillUseAfter(HeroInfo* hero, int index_hero);
    void ArtifactApply_MpGet_PerSecond();
    void ArtifactApply_SnowSkill();
    void ArtifactApply_FrontMonsterSlow();
    void ArtifactApply_TowerAttack();

    void ArtifactApply_HeroRotationWeapon(HeroInfo* hero);
    // A collider of a rotating weapon entered `monster`'s trigger.
    void ArtifactWeaponTouch(ArtifactEffect17_Script& weapon, engine::GameObject* monster);

private:
    void ArtifactMpToAll(float mp);
    // A pooled visual this battle registered; a missing one is skipped with its sound.
    bool ArtifactVisualRegistered(const std::string& key);

public:
    // ---- tower artifact pick: the offer, its cards, taking one, the list of picks (battle/field/tower)
    int M_SelectArtifactCount = 0;   // picks of this run; M_SelectArtifact[1..count] their ids
    bool Artifact_HeroMoveNumFirstCheck = false;
    bool ArtifactPickTaking = false;  // a touched card is on its way (0.5 s)
    // The preset slots 1..16 an offer may draw from: each artifact id once (its first slot),
    // never an empty slot or an id the artifact table lacks; the picked ones are left in.
    std::vector<int> TowerArtifactSlots() const;
    void ArtifactSelectPopup();
    void ArtifactSelectButtonTouch(int num);
    void ArtifactSelectedViewButtonTouch();
    void ArtifactSelectedCloseButtonTouch();
    void ArtifactSelectCode();
    void ArtifactViewCode(engine::GameObject* cell, int idcount);
    void ArtifactLevelEffectViewCode(int i, int levelLocalNum, float lvValue, engine::GameObject* grid,
                                     int selectArtifactNum);
    void ArtifactInvokeRepeatCode(const std::string& str, float time1, float time2);
    engine::Routine ArtifactSelectPopupTouchDelay(float time);
    engine::Routine ArtifactSelectButtonTouch_Delay(float time, int num);

private:
    engine::GameObject* TowerPickPart(const char* path) const;

public:
    // ---- construction sizes of the later features' containers (fields only) -----------------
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
    std::array<bool, 30> AddArtifactWaveSetting{};
    int allTitleNumber = 5;
    int TutorialHeroRandMakeCount = 1;
    int StageCount = -1;  // empty spawn plan

    // ---- steps of features that are built later (battle/field/PendingSteps.cpp) --------------
    // Each is an empty operation (or a stand-in) with its call already in place, so the start
    // order and the per-frame step stay the same as features arrive. A feature that builds one
    // moves it into its own folder's section and files.
};

// Registers the battle scene "GameScene" and the battle's code-built templates.
void RegisterGameScene(engine::World& world);
