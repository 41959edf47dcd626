// Touch handling of the board: press a hero, drag it over the tiles and release it to place,
// move, swap, merge or sell it. A hero taken from the bench onto the field is locked there; only
// the artifact's relocation charges let a field hero move again.

#include <cmath>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::GameObject;

// What the ray of one touch hit.
struct GroundTouchHit {
    // Null when the ray met nothing or there is no main camera; the other fields then keep their
    // defaults, so tile is -1.
    GameObject* object = nullptr;
    engine::Vector3 point{};
    bool ground = false;  // a tile; `tile` is its number
    bool trash = false;
    int tile = -1;
};

namespace {

// Sends a ray from the main camera through the screen point and reports what it meets within 1000
// units on the layers in mask. A tile's number is its sibling index under its parent, so the order
// of the tiles in the scene must match the order of GroundObject and GroundPoint.
GroundTouchHit CastTouch(engine::World& w, engine::Vector2 screen, int mask) {
    GroundTouchHit out;
    engine::Camera* camera = engine::Camera::main(w);
    if (!camera) return out;
    auto hit = w.service<engine::Physics>().raycast(camera->screenPointToRay(screen), 1000, static_cast<uint32_t>(mask));
    if (!hit) return out;
    out.object = hit->object;
    out.point = hit->point;
    out.ground = hit->object->compareTag("Ground");
    out.trash = hit->object->compareTag("TrashCan");
    if (out.ground) out.tile = hit->object->siblingIndex();
    return out;
}

// Shows or hides the circle by its alpha and leaves its active state alone. HeroBuyButtonTouch
// starts it at 0, a press sets 1 and the release sets 0 again. A null hero or a missing circle is
// passed over.
void RangeCircleAlpha(HeroInfo* hero, float alpha) {
    GameObject* range = hero ? hero->gameObject()->findChild("AttackRangeRoot") : nullptr;
    GameObject* circle = range ? range->child(0) : nullptr;
    if (auto* r = circle ? circle->getComponent<engine::SpriteRenderer>() : nullptr) {
        Color c = r->color();
        c.a = alpha;
        r->setColor(c);
    }
}

// Bench tiles have the highest numbers, so one lower bound decides. There is no upper test, and -1
// counts as field.
bool OnBench(int tile, int benchFirst) { return tile >= benchFirst; }

// A hero on the bench is free to move and does not attack; on the field it is locked and attacks.
void SettleOnBench(HeroInfo* h) {
    h->UnableMoveCheck = false;
    h->WaitingHeroCheck = true;
    GameObject* model = h->gameObject()->child(0);
    if (HeroPattern* p = model ? model->getComponent<HeroPattern>() : nullptr) p->AttackCycleStop();
}
void SettleOnField(HeroInfo* h) {
    // This changes the two flags and leaves HeroPattern alone: no attack cycle is started from
    // here.
    h->UnableMoveCheck = true;
    h->WaitingHeroCheck = false;
}

}  // namespace

// Runs one frame of a drag: press, then release, then hold, working from a single ray.
// SelectGroundNumber and GroundSelectHeroListNum carry the source tile and the hero from frame to
// frame, and MouseDownCheck tells whether a drag is on. The interface test applies to presses
// alone, so a drag that began on the board can still end over a widget.
void GameScene::GroundTouchUpdate() {
    if (!Singleton::instance) return;
    engine::World& w = world();
    engine::Input& in = w.input();
    const bool down = in.touchDown(), up = in.touchUp(), held = in.touchHeld();
    if (!down && !up && !held && !MouseDownCheck) {
        HeroDetailViewButtonPosition();
        return;
    }
    // A press on the interface is never a press on the board.
    if (down && in.pointerOverWidget()) return;
    const GroundTouchHit hit = CastTouch(w, in.touchPosition(), GroundTouch_m_Mask);
    // The stored index can outlive its hero, because HeroRemove shortens HeroList; hence the range
    // test.
    HeroInfo* selected = GroundSelectHeroListNum >= 0 && GroundSelectHeroListNum < static_cast<int>(HeroList.size())
                             ? HeroList[GroundSelectHeroListNum]
                             : nullptr;
    if (down)
        if (HeroInfo* pressed = GroundTouchPress(hit)) selected = pressed;
    // Release comes before hold. It clears MouseDownCheck, which keeps the next line from pulling
    // a hero that was just placed, merged or sold back to the touch point.
    if (up && MouseDownCheck && selected) GroundTouchRelease(selected, hit);
    if (MouseDownCheck && held && selected && hit.object) GroundTouchHold(selected, hit);
    HeroDetailViewButtonPosition();
    // This comes last because it reads the tile records after the drop: a hero just put on an
    // empty tile counts as standing there and keeps its selection ring.
    if (up) HeroSelectGroundImageSetActiveFalse();
}

// Sorts a drop by comparing the records of source tile s and target tile r. The source itself and
// tiles closed in GoundHeroSpaceCheck give NotAHeroTile. A vacated tile has HeroNumber 0, so it
// normally comes out as OtherHero, and callers look at HeroCheck to tell it from an occupied one.
// s is not tested and must be the tile of the held hero.
GameScene::DropCase GameScene::DropCaseOf(int s, int r, bool rIsGround) const {
    // The range tests stand before the array read, so a tile of -1 does not reach
    // GoundHeroSpaceCheck.
    if (!rIsGround || r == s || r < 0 || r >= GroundAllNum || !GoundHeroSpaceCheck[r]) return DropCase::NotAHeroTile;
    const GroundInfo& a = *GroundObject[s];
    const GroundInfo& b = *GroundObject[r];
    if (a.HeroNumber != b.HeroNumber) return DropCase::OtherHero;
    if (a.HeroMergeGrade != b.HeroMergeGrade) return DropCase::SameHeroOtherGrade;
    // Two heroes of grade 4 still merge, two of grade 5 do not. The 4 has to stay one below
    // HeroMaxGrade, which HeroBuyMake sets to 5.
    return a.HeroMergeGrade <= 4 ? DropCase::SameHeroMergeable : DropCase::SameHeroTopGrade;
}

// Takes one charge, then refreshes the label if the scene has one. The count has no floor here, so
// callers test for a remaining charge first.
void GameScene::HeroMoveChargeSpend() {
    --Artifact_HeroMoveNum;
    if (GameObject* label = world().find("Artifact_HeroMove"))
        if (GameObject* t = label->find("Artifact_HeroMoveNumText"))
            if (auto* text = t->getComponent<engine::Text>()) text->setText(std::to_string(Artifact_HeroMoveNum));
}

HeroInfo* GameScene::GroundTouchPress(const GroundTouchHit& hit) {
    if (!hit.ground || hit.tile < 0 || hit.tile >= GroundAllNum || !GroundObject[hit.tile] ||
        !GroundObject[hit.tile]->HeroCheck)
        return nullptr;
    engine::World& w = world();
    const int r = hit.tile;
    MouseDownCheck = true;
    // SelectGroundNumber stays the source tile for the whole drag; SelectHeroGroundNumber is
    // overwritten with the drop tile on release.
    SelectGroundNumber = SelectHeroGroundNumber = r;
    // This must be set before the calls below, since HeroSellPrice and
    // HeroSelectGroundImagePosition find the hero through this index.
    GroundSelectHeroListNum = HeroListNumber(r);
    HeroInfo* hero = HeroList.empty() ? nullptr : HeroList[GroundSelectHeroListNum];
    if (!hero) {
        MouseDownCheck = false;
        return nullptr;
    }
    SelectHeroObj = hero->gameObject();
    AllDetailInfoReset(hero, hero->HeroNumber);
    HeroTouchViewImageCard(hero->HeroNumber, hero->HeroTier);
    HeroSelectGroundImagePosition();
    HeroSellPrice();
    // Merge candidates: every other hero of the same kind and grade below the top.
    ObjectPool* pool = ObjectPool::Instance(w);
    // Bench and field heroes are marked alike. Holding a grade 2 hero marks the other grade 2
    // heroes with its number; holding a grade 5 hero marks none.
    for (HeroInfo* other : HeroList)
        if (pool && other && other != hero && other->HeroNumber == hero->HeroNumber &&
            other->HeroMergeGrade == hero->HeroMergeGrade && hero->HeroMergeGrade < HeroMaxGrade)
            if (GameObject* mark = pool->PopFromPool("MergeViewEffect", w.find(battle_names::EffectPool))) {
                mark->setLocalScale(engine::Vector3::one());
                mark->setPosition(other->gameObject()->position() + engine::Vector3{0, 0.03f, 0});
                mark->setActive(true);
                MergeViewEffectList.push_back(mark);
            }
    RangeCircleAlpha(hero, 1);
    GroundColorChange(r, false);
    hero->SelectTouchCheck = true;
    return hero;
}

// Ends the drag. Its visuals are cleared first, whatever the outcome, and then the drop is
// resolved: on a hero tile, on the trash can, or anywhere else, which sends the hero home. finish
// stays true while the hero remains on the board and the shared ending has to run; a sale or a
// merge turns it off.
void GameScene::GroundTouchRelease(HeroInfo* heldHero, const GroundTouchHit& hit) {
    const int src = SelectGroundNumber;
    GroundColorChange(0, true);
    MouseDownCheck = false;
    MergeViewEffectRemove();
    if (GroundMoveEffect) GroundMoveEffect->setPosition(kParkedPosition);
    RangeCircleAlpha(heldHero, 0);
    // The hold moved the object and left the tile records alone, so restoring the position undoes
    // the whole drag.
    auto returnHome = [&] { heldHero->gameObject()->setPosition(GroundPoint[src]); };
    int finishTile = src;
    bool finish = true;
    if (!hit.object) {
        returnHome();
    } else {
        SelectHeroGroundNumber = hit.tile;
        if (DropCaseOf(src, hit.tile, hit.ground) != DropCase::NotAHeroTile) {
            finish = GroundDropOnHeroTile(heldHero, src, hit.tile, finishTile);
        } else if (S().TutorialCount >= 2 && hit.trash) {
            // Sell: the tile empties and the hero's price comes back in part.
            SoundSFX_Make(0, 14, 0.3f, false, 1);
            // HeroRemove does not touch the tile records. Without these three lines the tile would
            // still count as occupied after the sale.
            GroundObject[src]->HeroNumber = 0;
            GroundObject[src]->HeroMergeGrade = 0;
            GroundObject[src]->HeroCheck = false;
            // Each grade above the first doubles the price, and 30 percent is paid back, cut to
            // whole gold. A hero priced 75 returns 22 at grade 1 (22.5 cut) and 90 at grade 3 (75
            // x 4 x 0.3).
            const float price = static_cast<float>(heldHero->HeroPrice) *
                                std::pow(2.0f, static_cast<float>(heldHero->HeroMergeGrade - 1)) * 0.3f;
            GoldPoint += static_cast<int>(price);
            GoldPointView();
            HeroBuyTextColorSetting();
            heldHero->SelectTouchCheck = false;
            // Fetched before HeroRemove erases the entry at this index. HeroRemove accepts a null
            // badge.
            GameObject* badge = GroundSelectHeroListNum < static_cast<int>(HeroGradeList.size())
                                    ? HeroGradeList[GroundSelectHeroListNum]
                                    : nullptr;
            HeroRemove(heldHero, badge);
            TutorialHeroMove();
            HeroMergeViewCode();
            // The hero has left HeroList, so the shared ending, which looks heroes up by tile, is
            // skipped.
            finish = false;
        } else {
            returnHome();
        }
    }
    if (finish) {
        TutorialHeroMove();
        // HeroListNumber answers 0 even for an empty list, so the list is tested before it is
        // indexed.
        if (!HeroList.empty())
            if (HeroInfo* onTile = HeroList[HeroListNumber(finishTile)]) onTile->SelectTouchCheck = false;
        heldHero->SelectTouchCheck = false;  // never left held, whatever the drop did
        SoundSFX_Make(0, 13, 0.6f, false, 1);
        HeroMergeViewCode();
    }
    if (HeroSellGoldViewRoot) HeroSellGoldViewRoot->setActive(false);
}

// Carries out a drop on a tile that DropCaseOf accepted. It returns true when the caller should
// run its shared ending and false after a merge. finishTile starts as the target and goes back to
// src when the drop is refused here. Moving a bench hero to an empty tile is free; moving a field
// hero costs a charge.
bool GameScene::GroundDropOnHeroTile(HeroInfo* heldHero, int src, int r, int& finishTile) {
    const int heldIndex = GroundSelectHeroListNum;
    const bool charges = HeroMoveChargeLeft();
    finishTile = r;
    bool moved = true;
    switch (DropCaseOf(src, r, true)) {
        case DropCase::NotAHeroTile: moved = false; break;
        case DropCase::OtherHero:
            if (S().TutorialCount <= 0 || (!charges && heldHero->UnableMoveCheck)) {
                moved = false;
            } else if (GroundObject[r]->HeroCheck) {
                // An occupied tile means a swap, and HeroGroundMoveCode applies its own rules for
                // charges and lock flags.
                HeroGroundMoveCode(heldIndex, HeroListNumber(r), r);
            } else if (OnBench(src, HeroWaitingGroundLNum) && r <= GroundAllNum_Use) {
                if (S().TutorialCount == 1) {
                    // At TutorialCount 1 the placements on the field are counted: going from 2 to
                    // 3 shows 3/3 and calls TutorialNext(4).
                    ++TutorialStep1Count;
                    if (GameObject* text = TutorialPage(4) ? TutorialPage(4)->findChild("TutorialText") : nullptr)
                        engine::LocalizedText::ensure(*text).setParameter("TAG", std::to_string(TutorialStep1Count) + "/3");
                    if (TutorialStep1Count >= 3) TutorialNext(4);
                }
                HeroMoveAction(r, heldIndex, true);
                SettleOnField(heldHero);
                HeroMoveEffectAt(r);
            } else if (OnBench(src, HeroWaitingGroundLNum) && OnBench(r, HeroWaitingGroundLNum)) {
                HeroMoveAction(r, heldIndex, true);
            } else if (src <= GroundAllNum_Use && charges) {
                if (r <= GroundAllNum_Use) {
                    HeroMoveAction(r, heldIndex, true);
                    HeroMoveChargeSpend();
                    HeroMoveEffectAt(r);
                } else {
                    SettleOnBench(heldHero);
                    HeroMoveAction(r, heldIndex, true);
                    HeroMoveChargeSpend();
                }
            } else {
                moved = false;
            }
            break;
        case DropCase::SameHeroOtherGrade: HeroGroundMoveCode(heldIndex, HeroListNumber(r), r); break;
        case DropCase::SameHeroMergeable:
            // Cleared now, because returning false skips the ending that would otherwise do it.
            heldHero->SelectTouchCheck = false;
            HeroMergeAction(src, r);
            return false;  // the merge ends the release with its own sound
        case DropCase::SameHeroTopGrade:
            if (!charges) {
                moved = false;
            } else {
                // The other hero is looked up before the first move. That move gives the held hero
                // tile r, after which a search for r could find the held hero instead.
                const int otherIndex = HeroListNumber(r);
                HeroInfo* other = HeroList[otherIndex];
                // Both moves pass false because neither tile becomes empty: each move overwrites
                // the record of the tile it fills.
                HeroMoveAction(r, heldIndex, false);
                HeroMoveAction(src, otherIndex, false);
                HeroMoveChargeSpend();
                const bool srcBench = OnBench(src, HeroWaitingGroundLNum), dstBench = OnBench(r, HeroWaitingGroundLNum);
                // The flags change when the swap crosses between bench and field; within one area
                // both heroes keep theirs.
                if (srcBench != dstBench) {
                    if (dstBench) SettleOnBench(heldHero), SettleOnField(other);
                    else SettleOnBench(other), SettleOnField(heldHero);
                }
            }
            break;
    }
    if (!moved) {
        heldHero->gameObject()->setPosition(GroundPoint[src]);
        finishTile = src;
    }
    return true;
}

// Makes the hero's object follow the touch while the tile records wait for the release. The
// highlight, the sell label and the marker are a preview; the release sorts the drop anew from its
// own hit.
void GameScene::GroundTouchHold(HeroInfo* selected, const GroundTouchHit& hit) {
    engine::World& w = world();
    GameObject* heroObj = selected->gameObject();
    heroObj->setPosition(hit.point);
    const int src = SelectGroundNumber;
    const bool charges = HeroMoveChargeLeft();
    if (hit.ground) {
        if (!(selected->UnableMoveCheck && !charges)) GroundColorChange(hit.tile, false);
        if (HeroSellGoldViewRoot) HeroSellGoldViewRoot->setActive(false);
    } else {
        GroundColorChange(src, false);
        if (HeroSellGoldViewRoot) {
            if (engine::Camera* cam = engine::Camera::main(w); cam && HeroSellGoldViewRoot->parent()) {
                // The label lives in interface space, so the hero's world position becomes a
                // screen point, is shifted by -17 and +67 times ScreenRate, and is then converted
                // to the parent's local space. At ScreenRate 2 the shift is -34 and +134.
                engine::Vector3 p = cam->worldToScreenPoint(heroObj->position());
                engine::Vector2 screen{p.x - 17 * ScreenRate, p.y + 67 * ScreenRate};
                if (auto local = engine::screenToLocalPoint(*HeroSellGoldViewRoot->parent(), screen))
                    HeroSellGoldViewRoot->setLocalPosition({local->x, local->y, 0});
            }
            HeroSellGoldViewRoot->setActive(hit.trash);
        }
    }
    // The drop marker: the move mark where a move may happen, the merge mark where a merge will.
    enum { kHidden, kMove, kMerge } marker = kHidden;
    const int r = hit.tile;
    const bool lockedOut = selected->UnableMoveCheck && !charges;
    switch (DropCaseOf(src, r, hit.ground)) {
        case DropCase::NotAHeroTile: break;
        case DropCase::OtherHero:
            // An empty tile shows the move mark for an unlocked hero or when a charge is left. An
            // occupied tile means a swap and needs the charge in either case, so a bench hero
            // without one gets no mark there.
            if (!lockedOut) marker = !GroundObject[r]->HeroCheck ? kMove : (charges ? kMove : kHidden);
            break;
        case DropCase::SameHeroOtherGrade: marker = charges ? kMove : kHidden; break;
        // A merge needs no charge, so even a locked hero gets this mark.
        case DropCase::SameHeroMergeable: marker = kMerge; break;
        case DropCase::SameHeroTopGrade: break;
    }
    if (GroundMoveEffect) {
        if (marker == kHidden) {
            GroundMoveEffect->setPosition(kParkedPosition);
        } else {
            // A marker other than kHidden means DropCaseOf accepted r, so r is a valid index here.
            GroundMoveEffect->setPosition(GroundPoint[r]);
            // The order of the children matters: child 0 is the merge mark and child 1 the move
            // mark. The one not wanted is parked out of the way.
            GameObject* mergeMark = GroundMoveEffect->child(0);
            GameObject* moveMark = GroundMoveEffect->child(1);
            if (mergeMark) mergeMark->setLocalPosition(marker == kMerge ? engine::Vector3{} : kParkedPosition);
            if (moveMark) moveMark->setLocalPosition(marker == kMove ? engine::Vector3{} : kParkedPosition);
        }
    }
}

void GameScene::HeroMoveEffectAt(int tile) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* effect = pool ? pool->PopFromPool("HeroMoveEffect", world().find(battle_names::EffectPool)) : nullptr;
    if (!effect) return;
    effect->setLocalScale(engine::Vector3::one());
    effect->setPosition(GroundPoint[tile]);
    effect->setActive(true);
    EffectReturnAfter(3, effect);
}

// Puts a hero on a tile. The records change at once while the object slides there in 0.2 seconds,
// so later checks in the same frame already see the new board. check tells whether the source
// tile, SelectGroundNumber, is vacated: true for a move to an empty tile, false for the halves of
// a swap. The arguments are tested before anything is written, so a bad index leaves the board as
// it was.
void GameScene::HeroMoveAction(int groundnumber, int herolistnumber, bool check) {
    GAME_CHECK_OR_RETURN(herolistnumber >= 0 && herolistnumber < static_cast<int>(HeroList.size()));
    auto tile = [this](int t) { return t >= 0 && t < static_cast<int>(GroundObject.size()) && GroundObject[t]; };
    GAME_CHECK_OR_RETURN(tile(groundnumber));
    GAME_CHECK_OR_RETURN(!check || tile(SelectGroundNumber));
    HeroInfo* hero = HeroList[herolistnumber];
    if (check) {
        GroundInfo* from = GroundObject[SelectGroundNumber];
        from->HeroNumber = 0;
        from->HeroMergeGrade = 0;
        from->HeroCheck = false;
    }
    GroundInfo* to = GroundObject[groundnumber];
    to->HeroNumber = hero->HeroNumber;
    to->HeroMergeGrade = hero->HeroMergeGrade;
    to->HeroCheck = true;
    // HeroListNumber finds heroes by this number, so it has to change together with the tile
    // record.
    hero->GroundPoint = groundnumber;
    world().service<engine::TweenRunner>().move(hero->gameObject(), GroundPoint[groundnumber], 0.2f);
}

// Swaps the held hero with the one on tile r; held and other are HeroList indexes taken before
// either moves. With no charge left, two bench heroes may still trade places, and other pairs send
// the held hero home. With charges, a swap that involves the field costs one.
void GameScene::HeroGroundMoveCode(int held, int other, int r) {
    GAME_CHECK_OR_RETURN(held >= 0 && other >= 0 && held < static_cast<int>(HeroList.size()) &&
                         other < static_cast<int>(HeroList.size()));
    const int s = SelectGroundNumber;
    HeroInfo* a = HeroList[held];
    HeroInfo* b = HeroList[other];
    const bool sBench = s >= HeroWaitingGroundLNum, rBench = r >= HeroWaitingGroundLNum;
    auto exchange = [&] {
        HeroMoveAction(r, held, false);
        HeroMoveAction(s, other, false);
    };
    auto settle = [](HeroInfo* h, bool bench) { bench ? SettleOnBench(h) : SettleOnField(h); };
    auto spend = [this] { HeroMoveChargeSpend(); };
    if (Artifact_HeroMoveNum <= 0) {
        if (sBench && rBench) exchange();
        else a->gameObject()->setPosition(GroundPoint[s]);
        return;
    }
    // The held hero comes down to the bench and is unlocked, while the other takes its field tile
    // and is locked. Starting with 2 charges, this leaves 1.
    if (!sBench && rBench) {
        settle(a, true);
        settle(b, false);
        exchange();
        spend();
    } else if (sBench && !rBench) {
        settle(b, true);
        settle(a, false);
        exchange();
        spend();
    } else if (!sBench && !rBench) {
        exchange();
        spend();
    } else {
        exchange();
    }
}

// Takes a hero out of play in two stages: it is hidden and dropped from the lists now, and goes
// back to the pool 20 seconds later, so it cannot be handed out again before then. Freeing the
// tile is left to the caller.
void GameScene::HeroRemove(HeroInfo* hero, GameObject* heroGrade) {
    if (!hero) return;
    HeroDamageViewDel(hero);
    GameObject* heroObj = hero->gameObject();
    heroObj->setActive(false);
    if (heroGrade) heroGrade->setActive(false);
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i] == hero) {
            // HeroList and HeroGradeList share their indexes, so both lose the same entry. Later
            // heroes move down by one: removing index 1 of 4 turns 2 and 3 into 1 and 2, and
            // indexes taken earlier must be looked up again.
            HeroList.erase(HeroList.begin() + static_cast<long>(i));
            if (i < HeroGradeList.size()) HeroGradeList.erase(HeroGradeList.begin() + static_cast<long>(i));
            break;
        }
    startRoutine(HeroRemoveDelay(20, engine::Weak<GameObject>(heroObj), engine::Weak<GameObject>(heroGrade)));
}

// The weak references let the wait outlast the objects: one destroyed meanwhile is skipped. An
// object's name serves as its pool key, so it must not be renamed while in use.
engine::Routine GameScene::HeroRemoveDelay(float time, engine::Weak<GameObject> hero, engine::Weak<GameObject> heroGrade) {
    co_await engine::wait::seconds(time);
    ObjectPool* pool = ObjectPool::Instance(world());
    if (!pool) co_return;
    if (GameObject* h = hero.get()) pool->PushToPool(h->name(), h, world().find(battle_names::CharacterPool));
    if (GameObject* g = heroGrade.get()) pool->PushToPool(g->name(), g, world().find(battle_names::CharacterGradeCanvas));
}

// Uses the same formula as the sale in GroundTouchRelease; change the two together. The range test
// also covers an empty list.
void GameScene::HeroSellPrice() {
    if (!HeroSellGoldViewRoot || GroundSelectHeroListNum >= static_cast<int>(HeroList.size())) return;
    HeroInfo* hero = HeroList[GroundSelectHeroListNum];
    const float price = static_cast<float>(hero->HeroPrice) * std::pow(2.0f, static_cast<float>(hero->HeroMergeGrade - 1)) * 0.3f;
    if (GameObject* t = HeroSellGoldViewRoot->findChild("GoldText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText(engine::text::formatGeneral(price));
}

void GameScene::HeroTouchViewImageCard(int num, int heroTier) {
    if (!SelectHeroImageView || !SelectHeroImageViewRoot) return;
    int b = 0;
    // HeroSprite is indexed by team slot, not by hero number, so the slot is searched for first.
    for (int k = 0; k <= 8; ++k)
        if (HeroSelectNumber[k] == num) {
            b = k;
            break;
        }
    const int tier = std::clamp(heroTier, 1, 5);
    GameObject* card = SelectHeroImageView;
    if (GameObject* image = card->find("HeroImage/#0"))
        if (auto* i = image->getComponent<engine::Image>()) i->setSprite(HeroSprite[b]);
    const CharacterInfoData* row = num >= 0 && num < static_cast<int>(HeroDataList.size()) ? &HeroDataList[num] : nullptr;
    if (GameObject* icons = card->findChild("ElementIcon")) {
        // -1 matches no child, so a hero outside the table shows no element icon.
        const int e = row ? Singleton::HeroElementSetting(row->Element) : -1;
        for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(static_cast<int>(i) == e);
    }
    if (GameObject* back = card->findChild("CellBackImage")) {
        if (auto* i = back->getComponent<engine::Image>()) i->setColor(HeroTierColor[tier - 1]);
        if (GameObject* n = back->findChild("CellBackImageN"))
            if (auto* i = n->getComponent<engine::Image>()) i->setSprite(TierImage[tier - 1]);
    }
    Singleton& s = S();
    if (GameObject* tierBack = card->findChild("TierBack")) {
        if (auto* i = tierBack->getComponent<engine::Image>(); i && tier - 1 < static_cast<int>(s.HeroTierColor_H.size()))
            i->setColor(s.HeroTierColor_H[tier - 1]);
        if (GameObject* t = tierBack->findChild("TierText"); t && tier - 1 < static_cast<int>(s.LocalizationKey_Tier.size()))
            engine::LocalizedText::ensure(*t).setTerm(s.LocalizationKey_Tier[tier - 1]);
    }
    if (row) {
        if (GameObject* type = card->find("ClassType/TypeImage"))
            if (auto* i = type->getComponent<engine::Image>()) ClassImageSetting(row->ClassType, i);
        if (GameObject* t = card->find("ClassType/TypeText"))
            if (auto* text = t->getComponent<engine::Text>()) text->setText(row->ClassType);
    }
    if (GameObject* name = card->find("ClassType/NameText"))
        engine::LocalizedText::ensure(*name).setTerm("캐릭터이름" + std::to_string(num));
    if (GameObject* holder = SelectHeroImageViewRoot->child(0)) holder->setActive(true);
    ++HeroSelectImageViewHideNum;
    startRoutine(HeroSelectImageViewHide(2));
}

// Lets the last of several overlapping timers hide the card. With presses at 0 and 1 seconds the
// counter is 2; the first timer ends at 2 seconds and lowers it to 1, and the second ends at 3
// seconds, finds 1 and hides the card. The card thus stays for the full time after the latest
// press.
engine::Routine GameScene::HeroSelectImageViewHide(float time) {
    co_await engine::wait::seconds(time);
    if (HeroSelectImageViewHideNum < 2) {
        HeroSelectImageViewHideNum = 0;
        if (SelectHeroImageViewRoot && SelectHeroImageViewRoot->child(0)) SelectHeroImageViewRoot->child(0)->setActive(false);
    } else {
        --HeroSelectImageViewHideNum;
    }
}

void GameScene::HeroSelectGroundImagePosition() {
    if (HeroDamageViewCheck && HeroSelectGroundImage) HeroSelectGroundImage->setActive(true);
    DamageButtonViewReset();
    if (GroundSelectHeroListNum >= static_cast<int>(HeroList.size())) return;
    const int row = HeroList[GroundSelectHeroListNum]->DamageViewNum;
    if (GameObject* content = world().find("DamageViewContent"))
        if (GameObject* line = content->child(static_cast<size_t>(std::max(0, row))))
            if (GameObject* mark = line->findChild("SelectImageView")) mark->setActive(true);
    if (GameObject* root = world().find("DamageViewRoot"))
        if (GameObject* bar = root->child(0) ? root->child(0)->find("DamageScrollView/Scrollbar Vertical") : nullptr)
            if (auto* scroll = bar->getComponent<engine::Scrollbar>()) {
                const float n = static_cast<float>(HeroList.size());
                // A value of 1 is the top of the list and 0 the bottom. With 10 heroes, row 4
                // gives 1 - 5/10 = 0.5 and row 9 gives 0. Row 0 is set apart because the formula
                // would give 0.9 and not the very top.
                scroll->setValue(row == 0 ? 1 : 1 - (static_cast<float>(row) + 1) / n);
            }
}

// Decides on release whether the selection is dropped. It stays when the detail panel is open,
// when the pointer is over a widget, when the ray hits nothing and when the touch ends on an
// occupied tile.
void GameScene::HeroSelectGroundImageSetActiveFalse() {
    // A touch that was used on the damage ranking (a drag, a cell) keeps the selection it made.
    if (HeroDamageViewButtonCheck) {
        HeroDamageViewButtonCheck = false;
        return;
    }
    engine::World& w = world();
    GameObject* detailRoot = DetailViewRoot ? DetailViewRoot : w.find("DetailViewRoot");
    if (GameObject* detail = detailRoot ? detailRoot->findChild("HeroDetailBack") : nullptr; detail && detail->activeSelf())
        return;
    if (w.input().pointerOverWidget()) return;
    const GroundTouchHit hit = CastTouch(w, w.input().touchPosition(), GroundTouch_m_Mask);
    if (!hit.object) return;
    if (hit.ground && hit.tile >= 0 && hit.tile < GroundAllNum && GroundObject[hit.tile] && GroundObject[hit.tile]->HeroCheck)
        return;
    if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
    DamageButtonViewReset();
}

// Clears the selection views once the selected hero's object is inactive, as HeroRemove leaves it.
// Idle frames call this too, so a hero removed without a touch is also noticed.
void GameScene::HeroDetailViewButtonPosition() {
    if (SelectHeroObj && SelectHeroObj->activeInHierarchy()) return;
    if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
}

// Keeps the ring at the hero while it is dragged or slides to a tile. Its lift of 0.02 is less
// than the 0.03 of the merge marks.
void GameScene::SelectionRingUpdate() {
    if (!HeroSelectGroundImage || !SelectHeroObj || !SelectHeroObj->activeInHierarchy()) return;
    HeroSelectGroundImage->setPosition(SelectHeroObj->position() + engine::Vector3{0, 0.02f, 0});
}

// The entries are weak, so a mark destroyed meanwhile is skipped, and the list is emptied even
// when there is no pool.
void GameScene::MergeViewEffectRemove() {
    ObjectPool* pool = ObjectPool::Instance(world());
    for (const auto& weak : MergeViewEffectList)
        if (GameObject* mark = weak.get(); pool && mark) pool->PushToPool(mark->name(), mark, world().find(battle_names::EffectPool));
    MergeViewEffectList.clear();
}
