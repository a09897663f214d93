/*
 * Keeps the table of reflected types and uses it to move field values between objects and JSON and
 * to call handlers by name. Types enter through Add and are looked up by name or C++ type; the
 * field and handler functions first turn the object pointer into the address the type's accessors
 * expect. BoundEvent builds on this: its codec loads calls from JSON, and Invoke searches the
 * target's components and goes through CallHandler.
 */
#include "engine/core/Registry.hpp"

#include "engine/core/Log.hpp"

namespace engine {

// Built on first use, so registrar objects in other source files can add their types during static
// initialisation, in whatever order those files start.
Registry& Registry::Get() {
    static Registry r;
    return r;
}

void Registry::Add(std::unique_ptr<TypeInfo> info) {
    for (auto& t : m_types)
        if (t->name == info->name) {
            Log::Error("Component type \"" + info->name + "\" is registered twice");
            return;
        }
    // Taken just before the push, the id equals the index in m_types; a refused duplicate uses up
    // no id, so ids stay dense.
    info->id = static_cast<int>(m_types.size());
    m_types.push_back(std::move(info));
}

const TypeInfo* Registry::Find(std::string_view name) const {
    for (auto& t : m_types)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    for (auto& t : m_types)
        if (t->cppType == type) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : m_types) out.push_back(t.get());
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

std::string detail::ShortTypeName(const char* qualified) {
    std::string s(qualified);
    // Cuts after the last scope mark: "game::ui::Panel" gives "Panel", and a name without one is
    // returned whole.
    auto pos = s.rfind("::");
    return pos == std::string::npos ? s : s.substr(pos + 2);
}

int ReadFields(const TypeInfo& type, void* object, const nlohmann::json& fields, ReadContext& ctx) {
    int errors = 0;
    if (!fields.is_object()) {
        ctx.error = "\"fields\" must be an object, got " + JsonTypeName(fields);
        return 1;
    }
    // Field accessors cast from void* straight to the concrete class, so self must adjust the base
    // pointer first; with multiple inheritance the two addresses can differ.
    void* self = type.self ? type.self(object) : object;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx.error += (ctx.error.empty() ? "" : "\n") + ("field \"" + it.key() + "\": " +
                                                            type.name + " has no such field");
            ++errors;
            continue;
        }
        // Each field is read with its own error text, so one bad value neither stops the others
        // nor mixes into their messages. The messages are joined with newlines, which
        // SceneBuilder::Report splits again.
        ReadContext local = ctx;
        local.error.clear();
        if (!f->read(self, it.value(), local)) {
            ctx.error += (ctx.error.empty() ? "" : "\n") + ("field \"" + it.key() + "\": " + local.error);
            ++errors;
        }
    }
    return errors;
}

nlohmann::json WriteFields(const TypeInfo& type, const void* object, WriteContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    const void* self = type.self ? type.self(const_cast<void*>(object)) : object;
    for (auto& f : type.fields) out[f.name] = f.write(self, ctx);
    return out;
}

bool CallHandler(const TypeInfo& type, void* object, std::string_view handler,
                 const nlohmann::json* arg) {
    const HandlerInfo* h = type.FindHandler(handler);
    if (!h) return false;
    void* self = type.self ? type.self(object) : object;
    return h->call(self, arg);
}

// ---- BoundEvent ----

int BoundEvent::AddListener(std::function<void()> fn) {
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(fn));
    return id;
}

void BoundEvent::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const auto& p) { return p.first == id; });
}

void BoundEvent::Invoke() const {
    for (const auto& call : calls) {
        GameObject* go = call.target.get();
        // A call whose target reads as null is skipped silently; the error below is for a target
        // that exists but has no component accepting the call.
        if (!go) continue;
        bool done = false;
        for (auto& c : go->components()) {
            const TypeInfo* t = c->typeInfo();
            // The search goes on past a component whose CallHandler returns false, whether it
            // lacks the handler or could not read the argument; the first success ends it.
            if (!t || (!call.component.empty() && t->name != call.component)) continue;
            if (CallHandler(*t, c.get(), call.handler,
                            call.argument.is_null() ? nullptr : &call.argument)) {
                done = true;
                break;
            }
        }
        if (!done)
            Log::Error("Event call: \"" + go->name() + "\" has no component with handler \"" +
                       call.handler + "\"");
    }
    auto listeners = m_listeners; // a listener may remove itself
    for (auto& [id, fn] : listeners) fn();
}

bool FieldCodec<BoundEvent>::Read(BoundEvent& v, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of calls, got " + JsonTypeName(j));
    // Calls collect in a local list and replace v.calls only once the whole array has been read,
    // so a bad entry leaves the event as it was.
    std::vector<BoundEvent::Call> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        const std::string at = "[" + std::to_string(i) + "]: ";
        if (!e.is_object() || !e.contains("target") || !e.contains("handler") ||
            !e["handler"].is_string())
            return ctx.Fail(at + "expected {\"target\": {\"ref\": id}, \"handler\": name}");
        BoundEvent::Call call;
        if (!FieldCodec<Ref<GameObject>>::Read(call.target, e["target"], ctx)) {
            ctx.error = at + "target: " + ctx.error;
            return false;
        }
        call.handler = e["handler"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) return ctx.Fail(at + "component: expected a type name");
            call.component = e["component"].get<std::string>();
        }
        if (e.contains("argument")) call.argument = e["argument"];
        calls.push_back(std::move(call));
    }
    v.calls = std::move(calls);
    return true;
}

nlohmann::json FieldCodec<BoundEvent>::Write(const BoundEvent& v, WriteContext& ctx) {
    auto a = nlohmann::json::array();
    for (const auto& c : v.calls) {
        nlohmann::json e;
        e["target"] = FieldCodec<Ref<GameObject>>::Write(c.target, ctx);
        e["handler"] = c.handler;
        if (!c.component.empty()) e["component"] = c.component;
        if (!c.argument.is_null()) e["argument"] = c.argument;
        a.push_back(std::move(e));
    }
    return a;
}

} // namespace engine
