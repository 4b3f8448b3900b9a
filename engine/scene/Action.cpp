/*
 * Fires an event's bindings and reads them from scene JSON. Reading resolves the target object and
 * checks the component, operation and argument of each binding against the class registry, so a
 * bad one is reported by its index at load time instead of when the event fires. Firing looks the
 * component up again by name, because it may have been removed since, and hands the operation to
 * callOp. Listeners added from code run after the bindings and get the event's own value.
 */
#include "engine/scene/Action.h"

#include "engine/core/Log.h"

namespace engine {

void Action::invoke(const OpArg& value) const {
    // Copies: a call may change the event's bindings or destroy its owner.
    const auto calls_ = calls;
    const auto listeners = listeners_;
    for (const auto& c : calls_) {
        // A null target is skipped silently; a target that lost its component is logged, and the
        // remaining bindings still run.
        GameObject* o = c.target.get();
        if (!o) continue;
        Component* comp = o->getComponent(c.component);
        if (!comp) {
            Log::warning("Event target ", o->path(), " has no ", c.component);
            continue;
        }
        // An argument from the file wins over the event's value: with "arg": 2 and an event value
        // of 0.5, the operation receives 2.
        const OpArg& arg = std::holds_alternative<std::monostate>(c.arg) ? value : c.arg;
        callOp(*comp, c.op, arg);
    }
    for (const auto& f : listeners) f(value);
}

void FieldTraits<Action>::read(const nlohmann::json& j, Action& v, LoadContext& ctx) {
    if (!j.is_array()) LoadContext::fail("expected a list of {\"target\", \"call\"} bindings");
    Action out;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        const std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.contains("target") || !b.contains("call") || !b["call"].is_string())
            LoadContext::fail(where + "expected {\"target\": PATH, \"call\": \"Component.operation\"}");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
                LoadContext::fail(where + "unknown key \"" + it.key() + "\"");
        ActionCall call;
        GameObject* target = detail::readObjectPath(b["target"], ctx);
        if (!target) LoadContext::fail(where + "the target must not be null");
        const std::string callText = b["call"].get<std::string>();
        // Splits at the first dot: "Panel.setLevel" gives component "Panel" and operation
        // "setLevel".
        const size_t dot = callText.find('.');
        if (dot == std::string::npos) LoadContext::fail(where + "\"call\" must be \"Component.operation\"");
        call.target = target;
        call.component = callText.substr(0, dot);
        call.op = callText.substr(dot + 1);
        const ClassInfo* info = Registry::instance().find(call.component);
        if (!info) LoadContext::fail(where + "unknown component class \"" + call.component + "\"");
        const OpInfo* op = info->op(call.op);
        if (!op) LoadContext::fail(where + call.component + " has no operation \"" + call.op + "\"");
        // The component must already be attached to the target when the binding is read, or
        // loading fails here.
        if (!target->getComponent(call.component))
            LoadContext::fail(where + "object \"" + target->path() + "\" has no " + call.component);
        if (b.contains("arg")) {
            const auto& a = b["arg"];
            // argIndex picks the type stored in the OpArg: 1 float, 2 int, 3 bool, 4 string. The
            // stored type has to match the operation's parameter, so 2.5 for an int operation is
            // refused and not rounded.
            switch (op->argIndex) {
                case 1:
                    if (!a.is_number()) LoadContext::fail(where + "\"arg\" must be a number");
                    call.arg = detail::readFloat(a);
                    break;
                case 2:
                    if (!a.is_number_integer()) LoadContext::fail(where + "\"arg\" must be a whole number");
                    call.arg = detail::readWhole<int>(a);
                    break;
                case 3:
                    if (!a.is_boolean()) LoadContext::fail(where + "\"arg\" must be true or false");
                    call.arg = a.get<bool>();
                    break;
                case 4:
                    if (!a.is_string()) LoadContext::fail(where + "\"arg\" must be text");
                    call.arg = a.get<std::string>();
                    break;
                default: LoadContext::fail(where + call.component + "." + call.op + " takes no argument");
            }
        }
        out.calls.push_back(std::move(call));
    }
    // Replaced only once the whole list has been read, so a failed binding leaves the old calls in
    // place. Listeners added from code are not touched.
    v.calls = std::move(out.calls);
}

std::string FieldTraits<Action>::write(const Action& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.calls.size(); ++i) {
        const auto& c = v.calls[i];
        s += (i ? ", " : "") + detail::objectText(c.target.get()) + " " + c.component + "." + c.op;
    }
    return s + "]";
}

}  // namespace engine
