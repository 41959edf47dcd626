#pragma once
// A list of handlers bound in code, e.g. button->onClick.add([this, num] { buyButtonTouch(num); }).
// Handlers run in the order they were added; a handler may add or remove handlers (the change
// counts from the next invoke) or destroy the widget that fires it.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    void remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    void invoke(Args... args) const {
        auto snapshot = handlers_;  // handlers may change the list or free the owner
        for (auto& h : snapshot)
            if (h.second) h.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
