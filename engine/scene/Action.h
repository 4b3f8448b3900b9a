#pragma once
// An event that scene files bind to named operations of components (a button's click, a
// slider's value change, an animation's event), and that code can listen to as well.
//
// Scene file: "onClick": [{"target": "Canvas/Menu", "call": "ClickEasyMediumOrHard.easy"},
//                         {"target": "Canvas/Panel", "call": "Panel.setLevel", "arg": 2}]
// An operation with an argument and no "arg" in the file receives the event's own value.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"

namespace engine {

struct ActionCall {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    OpArg arg;  // monostate: pass the event's value
};

class Action {
public:
    void addListener(std::function<void(const OpArg&)> f) { listeners_.push_back(std::move(f)); }
    void addListener(std::function<void()> f) {
        listeners_.push_back([f = std::move(f)](const OpArg&) { f(); });
    }
    void removeAllListeners() { listeners_.clear(); }
    void invoke(const OpArg& value = {}) const;
    std::vector<ActionCall> calls;
    bool empty() const { return calls.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void(const OpArg&)>> listeners_;
};

template <>
struct FieldTraits<Action> {
    static const char* name() { return "event bindings"; }
    static void read(const nlohmann::json& j, Action& v, LoadContext& ctx);
    static std::string write(const Action& v);
};

}  // namespace engine
