// The mailbox: admin posts (kind 0) and weekly ranking posts (kind 2) of the game server's mail
// service, listed with their first item and expiry, received one by one or all at once. Items
// are booked only from a receive's success reply, and only those a post may pay (a known item
// code and a count above 0): posts come from outside and a negative count would take currency.

#include <memory>
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "lobby/economy/EconomyUi.h"
#include "lobby/economy/mail/MailPosts.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;
using namespace economy_ui;

namespace {

constexpr int kAdminPost = 0;
// The post kinds also index MailAllGetState::cleared, which has three slots, so a new kind must
// stay within 0 to 2 or that array has to grow.
constexpr int kRankingPost = 2;
constexpr float kCellHeight = 130;

GameObject* MailWindow(GameObject* root) { return FirstChild(root); }

// Takes a weak handle because server replies arrive later, when the overlay may already be
// destroyed; the call then does nothing.
void Overlay(engine::Weak<GameObject> overlay, bool on) {
    if (GameObject* o = overlay.get()) o->setActive(on);
}

// The result refers into the reply itself, or to a static empty array when the list is missing or
// not an array, so it must not outlive `r`. Callers can loop over it without a check.
const json& PostList(const Reply& r) {
    static const json kEmpty = json::array();
    auto it = r.json.find("postList");
    return it != r.json.end() && it->is_array() ? *it : kEmpty;
}

}  // namespace

void MainScene::MailMake() {
    engine::World& w = world();
    MailRoot = w.find("MailRoot");
    MailNoticeDotNumber = 1;
    OnClick(EtcButton(w, MailNoticeDotNumber), [this] { MailButtonTouch(); });
    Show(MailWindow(MailRoot) ? MailWindow(MailRoot)->findChild("EmptyMailText") : nullptr, false);
    // Two short reads only to decide the dot.
    engine::Weak<MainScene> self(this);
    Client& client = w.service<GameServer>().client();
    const std::pair<int, int> reads[2] = {{kAdminPost, 10}, {kRankingPost, 5}};
    // The two replies are independent and may only turn the dot on. An empty or failed read of one
    // kind therefore can't undo what the other found.
    for (const auto& [kind, limit] : reads)
        client.async([kind, limit](Client& c) { return c.postList(kind, limit); },
                     [self](const Reply& r) {
                         MainScene* m = self.get();
                         if (!m || !r.success || PostList(r).empty()) return;
                         engine::logInfo("lobby", "우편있음");
                         EtcNoticeDot(m->world(), m->MailNoticeDotNumber, true);
                     });
}

// Every opening rebuilds the list from the server: the old cells are dropped, then admin posts and
// ranking posts are added in turn while the overlay is shown.
void MainScene::MailButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    s->BackButtonState = eMain_Mail;
    s->ButtonSoundSFX();
    GameObject* window = MailWindow(MailRoot);
    if (!window) return;
    window->setActive(true);
    // The button handlers and the content lookup are set up on the first opening only; the flag
    // keeps later openings from repeating them.
    if (!MailFirstCheck) {
        MailFirstCheck = true;
        OnClick(window->findChild("CloseButton"), [this] { MailCloseButtonTouch(); });
        OnClick(window->findChild("AllGetButton"), [this] { MailAllGetButtonTouch(); });
        MailContent = window->find("Scroll View/Viewport/MailContent");
    }
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    Overlay(overlay, true);
    // Read once per opening and passed to both replies, so the cells of both kinds measure their
    // expiry against the same time.
    const std::string serverTime = ServerTimeGet_R();
    while (MailContent && MailContent->childCount() > 0) w.destroy(MailContent->child(0));
    // The loop above ends only if destroy takes the child out of its parent at once. The entries
    // are cleared along with the cells they point to.
    MailCells.clear();
    // Shown up front and hidden by the first MailCellMake, so it stays when neither list brings a
    // post.
    Show(window->findChild("EmptyMailText"), true);

    engine::Weak<MainScene> self(this);
    Client& client = w.service<GameServer>().client();
    client.async([](Client& c) { return c.postList(kAdminPost, 100); }, [self, overlay, serverTime](const Reply& r) {
        MainScene* m = self.get();
        if (!m) return;
        if (!r.success) {
            Overlay(overlay, false);
            return;
        }
        engine::logInfo("lobby", "우편확인");
        for (const json& post : PostList(r)) m->MailCellMake(kAdminPost, post, serverTime);
        // Asked for only after the admin cells are made, which keeps ranking posts below them. A
        // failed admin read has already returned, so no ranking read follows it.
        m->world().service<GameServer>().client().async(
            [](Client& c) { return c.postList(kRankingPost, 10); }, [self, overlay, serverTime](const Reply& r2) {
                // Comes before the checks so that neither a failed reply nor a destroyed scene
                // leaves the overlay up.
                Overlay(overlay, false);
                MainScene* m2 = self.get();
                if (!m2 || !r2.success) return;
                engine::logInfo("lobby", "우편확인Rank");
                for (const json& post : PostList(r2)) m2->MailCellMake(kRankingPost, post, serverTime);
            });
    });
}

void MainScene::MailCellMake(int postTypeNum, const json& post, const std::string& serverTime) {
    if (!MailContent || !post.is_object()) return;
    Show(MailWindow(MailRoot)->findChild("EmptyMailText"), false);
    GameObject* cell = engine::Resources::instantiate(world(), "4UI/MailCell", MailContent);
    if (!cell) return;
    MailCells.push_back({cell, postTypeNum});
    // The handler keeps its own copy of the post, since the reply it came from is gone by the time
    // of the tap. The plain cell pointer relies on the button living inside that cell.
    OnClick(cell->findChild("GetButton"), [this, cell, postTypeNum, post] { MailGetButtonTouch(cell, postTypeNum, post); });

    const std::string expiration = post.contains("expirationDate") && post["expirationDate"].is_string()
                                       ? post["expirationDate"].get<std::string>()
                                       : "";
    const MailExpiryText expiry = MailExpiryTextMake(expiration, serverTime);
    if (GameObject* time = cell->findChild("TimeText")) {
        engine::LocalizedText& label = engine::LocalizedText::ensure(*time);
        label.setParameter("TAG", expiry.tag);
        label.setTerm(expiry.term);
        // With no term there is no expiry to show, so the label is blanked instead of keeping its
        // earlier text.
        if (expiry.term.empty()) SetText(time, "");
    }
    const json items = post.contains("items") ? post["items"] : json::array();
    // Only the first item is previewed, though a post can hold several. If it is missing or can't
    // be read, the count and icon are set empty and the cell can still be received.
    std::optional<MailItem> first = items.is_array() && !items.empty() ? MailItemRead(items[0]) : std::nullopt;
    GameObject* back = cell->findChild("ItemBack");
    SetText(back ? back->findChild("ItemNumText") : nullptr, first ? std::to_string(first->count) : "");
    ShowIcon(back ? back->findChild("ItemIcon") : nullptr, first ? first->code : "");
    SetText(cell->findChild("TitleText"), post.contains("title") && post["title"].is_string() ? post["title"].get<std::string>() : "");
    // The content height only grows: at a height of 600, three cells need 390 and change nothing,
    // while five need 650 and raise it.
    if (auto* rt = MailContent->getComponent<engine::RectTransform>())
        rt->setSizeY(std::max(rt->sizeDelta.y, float(MailContent->childCount()) * kCellHeight));
}

// Empties the reward grid as well as opening it, so it must run once per receive, before the first
// reward cell is added. A second call would wipe the rewards already shown.
void MainScene::MailRewardPopupOpen() {
    GameObject* root = RewardRoot.get();
    GameObject* panel = root ? root->findChild("Panel2") : nullptr;
    if (!panel) return;
    panel->setActive(true);
    GameObject* grid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr;
    while (grid && grid->childCount() > 0) world().destroy(grid->child(0));
    RewardGetViewAni();
}

// Books one post's items and returns how many passed the filter. `popupOpen` is carried between
// calls so that the popup opens at the first booked item and later posts add to the same grid.
int MainScene::MailItemsBook(const json& items, bool& popupOpen) {
    Singleton* s = Singleton::instance;
    if (!s) return 0;
    int booked = 0;
    for (const MailItem& item : MailBookableItems(items, s->Item)) {
        if (!popupOpen) {
            MailRewardPopupOpen();
            popupOpen = true;
        }
        s->ItemConnectCode_Add_Save(item.code, item.count);
        RewardCellsCode(item.code, item.count);
        ++booked;
    }
    return booked;
}

// Drops the cell's entry together with any whose object is already gone, then destroys the object.
// With a null cell it only tidies the list.
void MainScene::MailCellRemove(GameObject* cell) {
    std::erase_if(MailCells, [cell](const MailCellEntry& e) { return e.cell.get() == cell || !e.cell.get(); });
    if (cell && cell->alive()) world().destroy(cell);
}

void MainScene::MailGetButtonTouch(GameObject* obj, int postTypeNum, const json& post) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", obj ? obj->localPosition().y : 0.0f, "우편받기 ", postTypeNum == kAdminPost ? "일반우편 " : "랭킹우편 ");
    const std::string inDate = post.contains("inDate") && post["inDate"].is_string() ? post["inDate"].get<std::string>() : "";
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    Overlay(overlay, true);
    engine::Weak<MainScene> self(this);
    // Held weakly because reopening the mailbox before the reply arrives destroys the cells and
    // makes new ones.
    engine::Weak<GameObject> cell(obj);
    world().service<GameServer>().client().async(
        [postTypeNum, inDate](Client& c) { return c.receivePost(postTypeNum, inDate); },
        [self, overlay, cell](const Reply& r) {
            Overlay(overlay, false);
            MainScene* m = self.get();
            Singleton* s = Singleton::instance;
            // On failure nothing is booked and the cell stays, so the post can be tried again.
            if (!m || !s || !r.success) return;
            m->MailRewardPopupOpen();
            // Already true because the popup was opened just above, even for a post with nothing
            // bookable; MailItemsBook then doesn't open it again.
            bool popupOpen = true;
            m->MailItemsBook(r.json.contains("postItems") ? r.json["postItems"] : json::array(), popupOpen);
            m->AllItemReset();
            m->MailCellRemove(cell.get());
            // Has to follow the cell's removal, as the count would otherwise still include it and
            // the dot would stay on after the last post.
            if (m->MailContent && m->MailContent->childCount() == 0) EtcNoticeDot(m->world(), m->MailNoticeDotNumber, false);
            m->ServerDataSave(AllItemParam(), "PostSave", true);
        });
}

// What receiving all has met so far, carried from the admin reply to the ranking reply.
struct MainScene::MailAllGetState {
    // True once at least one item was booked, not merely when a post came back.
    bool received = false;
    bool popupOpen = false;
    bool failed = false;
    // Kinds that have nothing left on the server: received now, or none there.
    bool cleared[3] = {false, false, false};
};

// Folds one kind's reply into the shared state. `postItems` holds one item array per post: for
// [[A, B], []] the first post books up to two items and the second is only logged.
void MainScene::MailAllGetReply(int kind, const Reply& r, MailAllGetState& state) {
    if (r.success) {
        const json& posts = r.json.contains("postItems") && r.json["postItems"].is_array() ? r.json["postItems"] : json::array();
        for (const json& items : posts) {
            if (!items.is_array() || items.empty()) {
                engine::logInfo("lobby", "아이템이 없는 우편 수령");
                continue;
            }
            if (MailItemsBook(items, state.popupOpen) > 0) state.received = true;
        }
        // Set even if no item could be booked, since the success reply means the posts of this
        // kind were taken on the server.
        state.cleared[kind] = true;
    } else if (r.errorCode == "NotFoundException") {
        engine::logError("lobby", "더이상 수령할 우편이 존재하지 않습니다.");
        // Having nothing to receive is not a failure here: the kind counts as cleared and any
        // cells still listed for it are removed.
        state.cleared[kind] = true;
    } else {
        engine::logWarning("lobby", "우편 모두 받기 실패: ", r.statusCode, " ", r.errorCode);
        state.failed = true;
    }
}

// Runs once, after both replies. If the admin receive fails and the ranking one pays two items,
// `cleared` is {false, false, true}: the ranking cells go, the items are saved, and the connection
// notice is shown while the admin cells stay.
void MainScene::MailAllGetEnd(const MailAllGetState& state) {
    engine::World& w = world();
    if (state.received) AllItemReset();
    // The cells of kinds whose posts are all taken go; a kind whose receive failed keeps its own.
    std::vector<GameObject*> gone;
    // The cells are gathered first because MailCellRemove erases from MailCells, which would break
    // this loop.
    for (const MailCellEntry& e : MailCells)
        if (e.kind >= 0 && e.kind < 3 && state.cleared[e.kind] && e.cell.get()) gone.push_back(e.cell.get());
    for (GameObject* cell : gone) MailCellRemove(cell);
    if (state.received) ServerDataSave(AllItemParam(), "PostSave", true);
    GameObject* window = MailWindow(MailRoot);
    const bool empty = !MailContent || MailContent->childCount() == 0;
    if (state.failed) {
        // The connection is gone, not the mail: say so and leave the dot for the next try.
        if (NoticePopup_Script* notice = NoticePopup_Script::Find(w)) notice->NoticePopup(서버와접속끊어짐);
        if (empty && window) Show(window->findChild("EmptyMailText"), true);
        return;
    }
    // Reached only when neither kind failed, so nothing booked is reported as no mail.
    if (!state.received)
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(w)) notice->NoticeSimple(메일이없음);
    EtcNoticeDot(w, MailNoticeDotNumber, false);
    if (window) Show(window->findChild("EmptyMailText"), true);
}

void MainScene::MailAllGetButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "우편 모두 받기");
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    Overlay(overlay, true);
    // Shared by both callbacks, so it lives until the second reply has been handled.
    auto state = std::make_shared<MailAllGetState>();
    engine::Weak<MainScene> self(this);
    world().service<GameServer>().client().async(
        [](Client& c) { return c.receiveAllPosts(kAdminPost); }, [self, overlay, state](const Reply& r) {
            Overlay(overlay, false);
            MainScene* m = self.get();
            if (!m) return;
            m->MailAllGetReply(kAdminPost, r, *state);
            Overlay(overlay, true);
            // Sent whatever the admin reply was, so a failure of one kind doesn't hold back the
            // other.
            m->world().service<GameServer>().client().async(
                [](Client& c) { return c.receiveAllPosts(kRankingPost); }, [self, overlay, state](const Reply& r2) {
                    Overlay(overlay, false);
                    MainScene* m2 = self.get();
                    if (!m2) return;
                    m2->MailAllGetReply(kRankingPost, r2, *state);
                    m2->MailAllGetEnd(*state);
                });
        });
}

void MainScene::MailCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (s) s->BackButtonState = eMain_Home;
    if (s) s->ButtonSoundSFX();
    // The window is only hidden; its cells remain until the next opening clears them.
    Show(MailWindow(MailRoot), false);
}
