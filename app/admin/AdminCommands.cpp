/*
 * Turns one command line into one call on the server's Service, and the Reply into output and an
 * exit code. The database path is settled first, then help is answered, then the database is
 * opened, and a chain of comparisons picks the command. Each branch checks its argument count and
 * parses the numbers it needs before it calls the service; report() prints what comes back. The
 * exit code is 0 for success, 1 when the database doesn't open or the service reports a failure,
 * and 2 for a wrong command line.
 */
#include "app/admin/AdminCommands.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/AppName.h"
#include "core/GameEnums.h"
#include "engine/device/Device.h"

#include "platform/server/Service.h"

namespace admin {

namespace {

using platform::server::Reply;
using platform::server::Service;
using platform::server::ServiceConfig;

constexpr const char* kUsage = R"(usage: game-admin [--db PATH | --user-dir DIR] COMMAND ...
  post-mail KIND TITLE CONTENT ITEM COUNT [DAYS] [ACCOUNT]   post to everyone (or one account); kind 0 admin,
                                                             2 ranking; COUNT above 0 of one of the game's
                                                             item codes (Gold, Gem, Token, ...)
  set-version VERSION TYPE                                   latest app version, type 1 optional, 2 forced
  block ACCOUNT | unblock ACCOUNT                            by account stamp (inDate)
  list-tables                                                tables and their row counts
  list-rows TABLE [LIMIT]                                    a table's rows, newest first (100 unless LIMIT)
  insert-row TABLE JSON                                      a shared row owned by the server
  create-board ID TABLE SCORE_COLUMN [EXTRA_COLUMN ...]      a weekly leaderboard over a table
  add-reward ID START_RANK END_RANK ITEM COUNT               a reward range of a leaderboard
  settle                                                     pay finished leaderboard weeks now
The database is PATH, else $GAME_SERVER_DB, else game-server.db in the game's user folder (DIR,
else $GAME_USER_DIR, else ~/.local/share/castle-heroes): the file the game itself opens.
)";

// Data goes to out and failures to err, so the two can be redirected apart. A success with empty
// json still prints a line.
int report(const Reply& r, std::ostream& out, std::ostream& err) {
    if (!r.success) {
        err << "failed: " << r.statusCode << " " << r.errorCode << ": " << r.message << "\n";
        return 1;
    }
    if (!r.json.empty()) out << r.json.dump(2) << "\n";
    else out << "ok\n";
    return 0;
}

// Only the item codes the game knows: a post of any other pays nothing, so the tool refuses it.
bool knownItem(const std::string& code) {
    for (const char* c : kItemCodeNames)
        if (code == c) return true;
    return false;
}

// The whole string has to be one decimal number: "12x" fails because end stops at the x. Empty
// text needs its own test, since strtoll then leaves end on the terminating null. v is written
// even when the result is false.
bool toInt(const std::string& s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

}  // namespace

int run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string db, userDir;
    // The environment is read first so that --db can overwrite it. --user-dir doesn't: userDir
    // counts only while db is still empty, so GAME_SERVER_DB wins over it.
    if (const char* env = std::getenv("GAME_SERVER_DB")) db = env;
    if (args.size() >= 2 && (args[0] == "--db" || args[0] == "--user-dir")) {
        (args[0] == "--db" ? db : userDir) = args[1];
        // With the option pair gone, args[0] is the command, which the indexes below count on.
        args.erase(args.begin(), args.begin() + 2);
    }
    // The game keeps its server's database in its user folder; the tool finds the same file.
    if (db.empty()) {
        std::filesystem::path dir = userDir.empty() ? engine::defaultUserDir(kGameAppName) : userDir;
        // The error_code overload keeps a folder that can't be made from throwing; the run goes on
        // to the open.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        db = (dir / "game-server.db").string();
    }
    // Answered before the open, so help needs no usable database. Past this point args isn't
    // empty, which args.size() - 1 in need relies on.
    if (args.empty() || args[0] == "--help" || args[0] == "help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    ServiceConfig config;
    config.databasePath = db;
    std::string openError;
    auto service = Service::open(config, &openError);
    if (!service) {
        err << "cannot open " << db << ": " << openError << "\n";
        return 1;
    }
    const std::string& cmd = args[0];
    // The bounds count the arguments after the command, both ends included.
    auto need = [&](size_t lo, size_t hi) {
        if (args.size() - 1 < lo || args.size() - 1 > hi) {
            err << kUsage;
            return false;
        }
        return true;
    };
    long long a = 0, b = 0, c = 0;
    if (cmd == "post-mail") {
        if (!need(5, 7)) return 2;
        long long days = 7;
        // DAYS is parsed only when given, else the 7 stands. ACCOUNT comes after it, so mail to
        // one account has to spell DAYS out.
        if (!toInt(args[1], a) || !toInt(args[5], b) || (args.size() > 6 && !toInt(args[6], days)) || days <= 0 ||
            days > 36500) {
            err << "KIND, COUNT and DAYS are whole numbers (DAYS 1 to 36500)\n";
            return 2;
        }
        if (a < 0 || a > 9) {
            err << "KIND is 0 (admin post), 2 (ranking post) or another kind up to 9\n";
            return 2;
        }
        // The game books only a count above 0 of an item it knows; refuse a post it would skip.
        if (b <= 0 || b > 2147483647) {
            err << "COUNT is a whole number from 1 to 2147483647\n";
            return 2;
        }
        if (!knownItem(args[4])) {
            err << "ITEM is one of the game's item codes:";
            for (const char* c : kItemCodeNames) err << " " << c;
            err << "\n";
            return 2;
        }
        // The nested braces build an array of one object: Gold and 5 give
        // [{"item":{"Item":"Gold"},"itemCount":5}].
        nlohmann::json items = nlohmann::json::array({{{"item", {{"Item", args[4]}}}, {"itemCount", b}}});
        // DAYS is handed over in milliseconds, so the default 7 becomes 604,800,000.
        return report(service->adminPostMail(static_cast<int>(a), args[2], args[3], items,
                                             args.size() > 7 ? args[7] : "", days * 86'400'000LL),
                      out, err);
    }
    if (cmd == "set-version") {
        if (!need(2, 2)) return 2;
        return report(service->adminSetLatestVersion(args[1], args[2]), out, err);
    }
    if (cmd == "block" || cmd == "unblock") {
        if (!need(1, 1)) return 2;
        return report(service->adminSetBlocked(args[1], cmd == "block"), out, err);
    }
    if (cmd == "list-tables") {
        if (!need(0, 0)) return 2;
        return report(service->adminListTables(), out, err);
    }
    if (cmd == "list-rows") {
        if (!need(1, 2)) return 2;
        if (args.size() > 2 && (!toInt(args[2], a) || a < 1)) {
            err << "LIMIT is a whole number of at least 1\n";
            return 2;
        }
        return report(service->adminListRows(args[1], args.size() > 2 ? static_cast<int>(a) : 100), out, err);
    }
    if (cmd == "insert-row") {
        if (!need(2, 2)) return 2;
        // The false turns exceptions off: malformed text gives a discarded value, which isn't an
        // object, so it is refused with the same message as an array or a number.
        auto columns = nlohmann::json::parse(args[2], nullptr, false);
        if (!columns.is_object()) {
            err << "JSON must be an object of columns\n";
            return 2;
        }
        return report(service->adminInsertRow(args[1], columns), out, err);
    }
    if (cmd == "create-board") {
        // need doesn't fit here because the extra columns have no upper count; with exactly four
        // entries their list is empty.
        if (args.size() < 4) {
            err << kUsage;
            return 2;
        }
        return report(service->adminCreateBoard(args[1], args[2], args[3], {args.begin() + 4, args.end()}), out, err);
    }
    if (cmd == "add-reward") {
        if (!need(5, 5)) return 2;
        if (!toInt(args[2], a) || !toInt(args[3], b) || !toInt(args[5], c)) {
            err << "ranks and COUNT are whole numbers\n";
            return 2;
        }
        return report(service->adminAddRewardRange(args[1], static_cast<int>(a), static_cast<int>(b), args[4], c), out,
                      err);
    }
    if (cmd == "settle") {
        if (!need(0, 0)) return 2;
        return report(service->adminSettleBoards(), out, err);
    }
    err << "unknown command: " << cmd << "\n" << kUsage;
    return 2;
}

}  // namespace admin
