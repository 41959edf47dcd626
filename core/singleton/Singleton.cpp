#include "core/Singleton.h"

#include "core/save/SavedFields.h"
#include "engine/core/Log.h"

Singleton* Singleton::instance = nullptr;

Singleton::Singleton() { SavedFields::AssignKeys(*this); }

Singleton::~Singleton() {
    if (instance == this) instance = nullptr;
}

void Singleton::onDestroy() {
    // Only a world being torn down destroys the live manager; a later one may take its place.
    if (instance == this) instance = nullptr;
}

void Singleton::awake() { StartUp(); }

bool Singleton::tableError(const std::string& message) {
    StartupError = message;
    engine::logError("Singleton", "데이터 테이블 오류: ", message);
    return false;
}
