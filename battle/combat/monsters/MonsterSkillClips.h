#pragma once
// The skill clips of the bosses and epic monsters, read from "2Monster/MonsterSkillClips.json":
// for each type, the clip its animator plays for a "MonsterState" value, its length and the
// moments its events call the skill routines.

#include <string>
#include <vector>

struct MonsterSkillClipEvent {
    float time = 0;
    std::string method;
};

struct MonsterSkillClip {
    int state = 0;                  // the animator's "MonsterState" value that plays it
    std::vector<std::string> uses;  // what it animates: "attack", "skill1", "skill2"
    float length = 0;
    std::vector<MonsterSkillClipEvent> events;
};

struct MonsterSkillClipSet {
    int type = 0;
    std::vector<MonsterSkillClip> clips;
};

// Parses the data form; an empty list with `error` set when it is malformed.
std::vector<MonsterSkillClipSet> ParseMonsterSkillClips(const std::string& text, std::string& error);
// The shipped table, read once; empty (with an error in the log) when missing or malformed.
const std::vector<MonsterSkillClipSet>& MonsterSkillClips();
const MonsterSkillClipSet* FindMonsterSkillClips(int type);
