#pragma once
// Exploration's objects and its chance-list row template (SearchData.cpp).

namespace engine {
class World;
}

void RegisterSearchTemplates();
// "SearchButton" and "SearchViewRoot" on the stage page's overlay.
void SearchObjectsMake(engine::World& world);
