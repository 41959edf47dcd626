// Touch handling of the board: press a hero, drag it over the tiles and release it to place,
// move, swap, merge or sell it. A hero taken from the bench onto the field is locked there; only
// the artifact's relocation charges let a field hero move again.

#include <cmath>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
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

namespace {

struct TouchHit {
    GameObject* object = nullptr;
    engine::Vector3 point{};
    bool ground = false;  // a tile; `tile` is its number
    bool trash = false;
    int tile = -1;
};

TouchHit CastTouch(engine::World& w, engine::Vector2 screen, int mask) {
    TouchHit out;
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

void RangeCircleAlpha(HeroInfo* hero, float alpha) {
    GameObject* range = hero ? hero->gameObject()->findChild("AttackRangeRoot") : nullptr;
    GameObject* circle = range ? range->child(0) : nullptr;
    if (auto* r = circle ? circle->getComponent<engine::SpriteRenderer>() : nullptr) {
        Color c = r->color();
        c.a = alpha;
        r->setColor(c);
    }
}

bool OnBench(int tile, int benchFirst) { return tile >= benchFirst; }

}  // namespace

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
    const TouchHit hit = CastTouch(w, in.touchPosition(), GroundTouch_m_Mask);
    HeroInfo* selected = GroundSelectHeroListNum >= 0 && GroundSelectHeroListNum < static_cast<int>(HeroList.size())
                             ? HeroList[GroundSelectHeroListNum]
                             : nullptr;
    auto charges = [&] { return Artifact_HeroMoveNum > 0; };
    auto spendCharge = [&] {
        --Artifact_HeroMoveNum;
        if (GameObject* label = w.find("Artifact_HeroMove"))
            if (GameObject* t = label->find("Artifact_HeroMoveNumText"))
                if (auto* text = t->getComponent<engine::Text>()) text->setText(std::to_string(Artifact_HeroMoveNum));
    };
    auto stopOnBench = [&](HeroInfo* h) {
        GameObject* model = h ? h->gameObject()->child(0) : nullptr;
        if (HeroPattern* p = model ? model->getComponent<HeroPattern>() : nullptr) p->AttackCycleStop();
    };
    auto toBench = [&](HeroInfo* h) {
        h->UnableMoveCheck = false;
        h->WaitingHeroCheck = true;
        stopOnBench(h);
    };
    auto toField = [&](HeroInfo* h) {
        h->UnableMoveCheck = true;
        h->WaitingHeroCheck = false;
    };

    // ---- press
    if (down) {
        if (hit.ground && hit.tile >= 0 && hit.tile < GroundAllNum && GroundObject[hit.tile] &&
            GroundObject[hit.tile]->HeroCheck) {
            const int r = hit.tile;
            MouseDownCheck = true;
            SelectGroundNumber = SelectHeroGroundNumber = r;
            GroundSelectHeroListNum = HeroListNumber(r);
            HeroInfo* hero = HeroList.empty() ? nullptr : HeroList[GroundSelectHeroListNum];
            if (hero) {
                SelectHeroObj = hero->gameObject();
                AllDetailInfoReset(hero, hero->HeroNumber);
                HeroTouchViewImageCard(hero->HeroNumber, hero->HeroTier);
                HeroSelectGroundImagePosition();
                HeroSellPrice();
                ObjectPool* pool = ObjectPool::Instance(w);
                for (HeroInfo* other : HeroList)
                    if (pool && other && other != hero && other->HeroNumber == hero->HeroNumber &&
                        other->HeroMergeGrade == hero->HeroMergeGrade && hero->HeroMergeGrade < HeroMaxGrade)
                        if (GameObject* mark = pool->PopFromPool("MergeViewEffect", w.find("EffectPool"))) {
                            mark->setLocalScale(engine::Vector3::one());
                            mark->setPosition(other->gameObject()->position() + engine::Vector3{0, 0.03f, 0});
                            mark->setActive(true);
                            MergeViewEffectList.push_back(mark);
                        }
                RangeCircleAlpha(hero, 1);
                GroundColorChange(r, false);
                hero->SelectTouchCheck = true;
                selected = hero;
            } else {
                MouseDownCheck = false;
            }
        }
    }

    // ---- release
    if (up && MouseDownCheck && selected) {
        const int src = SelectGroundNumber;
        HeroInfo* heldHero = selected;
        GroundColorChange(0, true);
        MouseDownCheck = false;
        MergeViewEffectRemove();
        if (GroundMoveEffect) GroundMoveEffect->setPosition({-1000, 0, 0});
        RangeCircleAlpha(heldHero, 0);
        auto returnHome = [&] { heldHero->gameObject()->setPosition(GroundPoint[src]); };
        int finishTile = src;
        bool finish = true;
        if (!hit.object) {
            returnHome();
        } else {
            SelectHeroGroundNumber = hit.tile;
            const int r = hit.tile;
            if (!hit.ground || r == src || r < 0 || r >= GroundAllNum || !GoundHeroSpaceCheck[r]) {
                if (S().TutorialCount >= 2 && hit.trash) {
                    // Sell: the tile empties and the hero's price comes back in part.
                    SoundSFX_Make(0, 14, 0.3f, false, 1);
                    GroundObject[src]->HeroNumber = 0;
                    GroundObject[src]->HeroMergeGrade = 0;
                    GroundObject[src]->HeroCheck = false;
                    const float price = static_cast<float>(heldHero->HeroPrice) *
                                        std::pow(2.0f, static_cast<float>(heldHero->HeroMergeGrade - 1)) * 0.3f;
                    GoldPoint += static_cast<int>(price);
                    GoldPointView();
                    HeroBuyTextColorSetting();
                    heldHero->SelectTouchCheck = false;
                    GameObject* badge = GroundSelectHeroListNum < static_cast<int>(HeroGradeList.size())
                                            ? HeroGradeList[GroundSelectHeroListNum]
                                            : nullptr;
                    HeroRemove(heldHero, badge);
                    TutorialHeroMove();
                    HeroMergeViewCode();
                    finish = false;
                } else {
                    returnHome();
                }
            } else {
                GroundInfo& from = *GroundObject[src];
                GroundInfo& to = *GroundObject[r];
                const int heldIndex = GroundSelectHeroListNum;
                finishTile = r;
                bool moved = true;
                if (from.HeroNumber != to.HeroNumber) {
                    if (S().TutorialCount <= 0 || (!charges() && heldHero->UnableMoveCheck)) {
                        moved = false;
                    } else if (to.HeroCheck) {
                        HeroGroundMoveCode(heldIndex, HeroListNumber(r), r);
                    } else if (OnBench(src, HeroWaitingGroundLNum) && r <= GroundAllNum_Use) {
                        if (S().TutorialCount == 1) {
                            ++TutorialStep1Count;
                            if (GameObject* text = w.find("TutorialText"))
                                engine::LocalizedText::ensure(*text).setParameter("TAG", std::to_string(TutorialStep1Count) + "/3");
                            if (TutorialStep1Count >= 3) TutorialNext(4);
                        }
                        HeroMoveAction(r, heldIndex, true);
                        toField(heldHero);
                        HeroMoveEffectAt(r);
                    } else if (OnBench(src, HeroWaitingGroundLNum) && OnBench(r, HeroWaitingGroundLNum)) {
                        HeroMoveAction(r, heldIndex, true);
                    } else if (src <= GroundAllNum_Use && charges()) {
                        if (r <= GroundAllNum_Use) {
                            HeroMoveAction(r, heldIndex, true);
                            spendCharge();
                            HeroMoveEffectAt(r);
                        } else {
                            toBench(heldHero);
                            HeroMoveAction(r, heldIndex, true);
                            spendCharge();
                        }
                    } else {
                        moved = false;
                    }
                } else if (from.HeroMergeGrade != to.HeroMergeGrade) {
                    HeroGroundMoveCode(heldIndex, HeroListNumber(r), r);
                } else if (from.HeroMergeGrade <= 4) {
                    heldHero->SelectTouchCheck = false;
                    HeroMergeAction(src, r);
                    finish = false;
                } else if (!charges()) {
                    moved = false;
                } else {
                    const int otherIndex = HeroListNumber(r);
                    HeroInfo* other = HeroList[otherIndex];
                    HeroMoveAction(r, heldIndex, false);
                    HeroMoveAction(src, otherIndex, false);
                    spendCharge();
                    const bool srcBench = OnBench(src, HeroWaitingGroundLNum), dstBench = OnBench(r, HeroWaitingGroundLNum);
                    if (srcBench != dstBench) {
                        if (dstBench) toBench(heldHero), toField(other);
                        else toBench(other), toField(heldHero);
                    }
                }
                if (!moved) {
                    returnHome();
                    finishTile = src;
                }
            }
        }
        if (finish) {
            TutorialHeroMove();
            if (!HeroList.empty())
                if (HeroInfo* onTile = HeroList[HeroListNumber(finishTile)]) onTile->SelectTouchCheck = false;
            heldHero->SelectTouchCheck = false;  // never left held, whatever the drop did
            SoundSFX_Make(0, 13, 0.6f, false, 1);
            HeroMergeViewCode();
        }
        if (HeroSellGoldViewRoot) HeroSellGoldViewRoot->setActive(false);
    }

    // ---- hold
    if (MouseDownCheck && held && selected && hit.object) {
        GameObject* heroObj = selected->gameObject();
        heroObj->setPosition(hit.point);
        const int src = SelectGroundNumber;
        if (hit.ground) {
            if (!(selected->UnableMoveCheck && !charges())) GroundColorChange(hit.tile, false);
            if (HeroSellGoldViewRoot) HeroSellGoldViewRoot->setActive(false);
        } else {
            GroundColorChange(src, false);
            if (HeroSellGoldViewRoot) {
                if (engine::Camera* cam = engine::Camera::main(w); cam && HeroSellGoldViewRoot->parent()) {
                    engine::Vector3 p = cam->worldToScreenPoint(heroObj->position());
                    engine::Vector2 screen{p.x - 17 * ScreenRate, p.y + 67 * ScreenRate};
                    if (auto local = engine::screenToLocalPoint(*HeroSellGoldViewRoot->parent(), screen))
                        HeroSellGoldViewRoot->setLocalPosition({local->x, local->y, 0});
                }
                HeroSellGoldViewRoot->setActive(hit.trash);
            }
        }
        // The drop marker.
        enum { kHidden, kMove, kMerge } marker = kHidden;
        const int r = hit.tile;
        if (hit.ground && r >= 0 && r < GroundAllNum && GoundHeroSpaceCheck[r] && r != src) {
            const GroundInfo& a = *GroundObject[src];
            const GroundInfo& b = *GroundObject[r];
            const bool lockedOut = selected->UnableMoveCheck && !charges();
            if (a.HeroNumber != b.HeroNumber) {
                if (!lockedOut) marker = !b.HeroCheck ? kMove : (charges() ? kMove : kHidden);
            } else if (a.HeroMergeGrade != b.HeroMergeGrade) {
                marker = charges() ? kMove : kHidden;
            } else if (a.HeroMergeGrade <= 4) {
                marker = kMerge;
            }
        }
        if (GroundMoveEffect) {
            if (marker == kHidden) {
                GroundMoveEffect->setPosition({-1000, 0, 0});
            } else {
                GroundMoveEffect->setPosition(GroundPoint[r]);
                GameObject* mergeMark = GroundMoveEffect->child(0);
                GameObject* moveMark = GroundMoveEffect->child(1);
                if (mergeMark) mergeMark->setLocalPosition(marker == kMerge ? engine::Vector3{} : engine::Vector3{-1000, 0, 0});
                if (moveMark) moveMark->setLocalPosition(marker == kMove ? engine::Vector3{} : engine::Vector3{-1000, 0, 0});
            }
        }
    }

    HeroDetailViewButtonPosition();
    if (up) HeroSelectGroundImageSetActiveFalse();
}

void GameScene::HeroMoveEffectAt(int tile) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* effect = pool ? pool->PopFromPool("HeroMoveEffect", world().find("EffectPool")) : nullptr;
    if (!effect) return;
    effect->setLocalScale(engine::Vector3::one());
    effect->setPosition(GroundPoint[tile]);
    effect->setActive(true);
    EffectReturnAfter(3, effect);
}

void GameScene::HeroMoveAction(int groundnumber, int herolistnumber, bool check) {
    if (herolistnumber < 0 || herolistnumber >= static_cast<int>(HeroList.size())) return;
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
    hero->GroundPoint = groundnumber;
    world().service<engine::TweenRunner>().move(hero->gameObject(), GroundPoint[groundnumber], 0.2f);
}

void GameScene::HeroGroundMoveCode(int held, int other, int r) {
    if (held < 0 || other < 0 || held >= static_cast<int>(HeroList.size()) || other >= static_cast<int>(HeroList.size()))
        return;
    const int s = SelectGroundNumber;
    HeroInfo* a = HeroList[held];
    HeroInfo* b = HeroList[other];
    const bool sBench = s >= HeroWaitingGroundLNum, rBench = r >= HeroWaitingGroundLNum;
    auto exchange = [&] {
        HeroMoveAction(r, held, false);
        HeroMoveAction(s, other, false);
    };
    auto settle = [&](HeroInfo* h, bool bench) {
        h->UnableMoveCheck = !bench;
        h->WaitingHeroCheck = bench;
        if (bench)
            if (HeroPattern* p = h->gameObject()->child(0) ? h->gameObject()->child(0)->getComponent<HeroPattern>() : nullptr)
                p->AttackCycleStop();
    };
    auto spend = [&] {
        --Artifact_HeroMoveNum;
        if (engine::GameObject* label = world().find("Artifact_HeroMove"))
            if (engine::GameObject* t = label->find("Artifact_HeroMoveNumText"))
                if (auto* text = t->getComponent<engine::Text>()) text->setText(std::to_string(Artifact_HeroMoveNum));
    };
    if (Artifact_HeroMoveNum <= 0) {
        if (sBench && rBench) exchange();
        else a->gameObject()->setPosition(GroundPoint[s]);
        return;
    }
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

void GameScene::HeroRemove(HeroInfo* hero, GameObject* heroGrade) {
    if (!hero) return;
    HeroDamageViewDel(hero);
    GameObject* heroObj = hero->gameObject();
    heroObj->setActive(false);
    if (heroGrade) heroGrade->setActive(false);
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i] == hero) {
            HeroList.erase(HeroList.begin() + static_cast<long>(i));
            if (i < HeroGradeList.size()) HeroGradeList.erase(HeroGradeList.begin() + static_cast<long>(i));
            break;
        }
    startRoutine(HeroRemoveDelay(20, engine::Weak<GameObject>(heroObj), engine::Weak<GameObject>(heroGrade)));
}

engine::Routine GameScene::HeroRemoveDelay(float time, engine::Weak<GameObject> hero, engine::Weak<GameObject> heroGrade) {
    co_await engine::wait::seconds(time);
    ObjectPool* pool = ObjectPool::Instance(world());
    if (!pool) co_return;
    if (GameObject* h = hero.get()) pool->PushToPool(h->name(), h, world().find("CharacterPool"));
    if (GameObject* g = heroGrade.get()) pool->PushToPool(g->name(), g, world().find("CharacterGradeCanvas"));
}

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
                scroll->setValue(row == 0 ? 1 : 1 - (static_cast<float>(row) + 1) / n);
            }
}

void GameScene::HeroSelectGroundImageSetActiveFalse() {
    engine::World& w = world();
    GameObject* detailRoot = DetailViewRoot ? DetailViewRoot : w.find("DetailViewRoot");
    if (GameObject* detail = detailRoot ? detailRoot->findChild("HeroDetailBack") : nullptr; detail && detail->activeSelf())
        return;
    if (w.input().pointerOverWidget()) return;
    const TouchHit hit = CastTouch(w, w.input().touchPosition(), GroundTouch_m_Mask);
    if (!hit.object) return;
    if (hit.ground && hit.tile >= 0 && hit.tile < GroundAllNum && GroundObject[hit.tile] && GroundObject[hit.tile]->HeroCheck)
        return;
    if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
    DamageButtonViewReset();
}

void GameScene::HeroDetailViewButtonPosition() {
    if (SelectHeroObj && SelectHeroObj->activeInHierarchy()) return;
    if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
}

void GameScene::SelectionRingUpdate() {
    if (!HeroSelectGroundImage || !SelectHeroObj || !SelectHeroObj->activeInHierarchy()) return;
    HeroSelectGroundImage->setPosition(SelectHeroObj->position() + engine::Vector3{0, 0.02f, 0});
}

void GameScene::MergeViewEffectRemove() {
    ObjectPool* pool = ObjectPool::Instance(world());
    for (GameObject* mark : MergeViewEffectList)
        if (pool && mark) pool->PushToPool(mark->name(), mark, world().find("EffectPool"));
    MergeViewEffectList.clear();
}
