#pragma once
// The component registry: for each component (and data asset, and serialisable struct) class,
// its type name, how to create it, its fields and its named handlers.
//
//   class Spinner : public MonoBehaviour {
//   public:
//       float speed = 90;
//       Ref<Transform> pivot;
//       void HandleStop() { speed = 0; }
//       static void Reflect(ClassBuilder<Spinner>& c) {
//           c.Field("speed", &Spinner::speed).Field("pivot", &Spinner::pivot);
//           c.Handler("HandleStop", &Spinner::HandleStop);
//       }
//   };
//   BY_COMPONENT(Spinner)   // in the .cpp, at namespace scope
//
// Field values in files are read by FieldCodec<T> (Codecs.hpp); the field keeps the name it has
// in code. Handlers are what scene data binds buttons and editor-wired events to, by name.
//
// A field declares its limits where it is reflected, and the loaders enforce them, reporting a
// violation with the file, object, component and field:
//   c.Field("holeData", &Hole::holeData).Required();   // a reference that must be set
//   c.Field("startTime", &Match::startTime).Min(0);    // seconds, never negative
//   c.Field("share", &Mix::share).Range(0, 1);         // a number (or each number of a list)
// A value out of range is refused (the field keeps its default); a required reference left
// unset (absent, null or unresolved) is reported once the whole file has been read.

#include "engine/core/Codecs.hpp"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class ScriptableObject;

struct FieldInfo {
    std::string name;
    // Limits (see above). `isSet` exists for the fields that hold a reference or an asset.
    bool required = false;
    bool ranged = false;
    double min = 0, max = 0;
    std::function<bool(const void* object)> isSet;
    // Reads the field of `object` from `value`; on failure returns false with ctx.error set,
    // leaving the field as it was.
    std::function<bool(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* object, WriteContext& ctx)> write;
};

struct HandlerInfo {
    std::string name;
    // The argument is null for handlers without a parameter.
    std::function<bool(void* object, const nlohmann::json* arg)> call;
};

struct TypeInfo {
    enum class Kind { Component, Asset, Struct };
    std::string name;
    Kind kind = Kind::Component;
    int id = -1; // dense index in registration order, set by Registry::Add
    std::type_index cppType = typeid(void);
    std::function<Component*(GameObject&)> addTo;                    // components
    std::function<std::shared_ptr<ScriptableObject>()> createAsset;  // data assets
    // Casts a Component*/ScriptableObject* of this type to the address fields are relative to.
    std::function<void*(void*)> self;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* FindField(std::string_view n) const;
    const HandlerInfo* FindHandler(std::string_view n) const;
};

class Registry {
public:
    static Registry& Get();
    void Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    std::vector<const TypeInfo*> All() const;
    // How many types are registered (it only grows).
    size_t count() const { return m_types.size(); }

private:
    std::vector<std::unique_ptr<TypeInfo>> m_types;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& info) : m_info(info) {}

    template <class F, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const nlohmann::json& v, ReadContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T*>(o)->*member, v, ctx);
        };
        f.write = [member](const void* o, WriteContext& ctx) {
            return FieldCodec<F>::Write(static_cast<const T*>(o)->*member, ctx);
        };
        if constexpr (requires(const F& v) { static_cast<bool>(v.get()); })
            f.isSet = [member](const void* o) {
                return static_cast<bool>((static_cast<const T*>(o)->*member).get());
            };
        // A field declared again by a derived class replaces the base's entry.
        for (size_t i = 0; i < m_info.fields.size(); ++i)
            if (m_info.fields[i].name == f.name) {
                m_info.fields[i] = std::move(f);
                m_last = i;
                return *this;
            }
        m_info.fields.push_back(std::move(f));
        m_last = m_info.fields.size() - 1;
        return *this;
    }

    // Limits of the field declared last.
    // The reference (object, component or asset) must be set by the file.
    ClassBuilder& Required() {
        FieldInfo& f = Last();
        if (f.isSet) f.required = true;
        return *this;
    }
    // The number (or each number of a list) lies in [lo, hi].
    ClassBuilder& Range(double lo, double hi) {
        FieldInfo& f = Last();
        f.ranged = true;
        f.min = lo;
        f.max = hi;
        return *this;
    }
    // The number (or each number of a list) is at least `lo`.
    ClassBuilder& Min(double lo) { return Range(lo, std::numeric_limits<double>::infinity()); }

    // Takes the fields and handlers of a base class that has its own Reflect.
    template <class B>
        requires std::is_base_of_v<B, T>
    ClassBuilder& Base() {
        ClassBuilder<B> b(m_info);
        B::Reflect(b);
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Handler(const char* name, void (C::*fn)()) {
        m_info.handlers.push_back({name, [fn](void* o, const nlohmann::json*) {
                                       (static_cast<T*>(o)->*fn)();
                                       return true;
                                   }});
        return *this;
    }

    template <class C, class A>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Handler(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_info.handlers.push_back({name, [fn](void* o, const nlohmann::json* arg) {
                                       Arg a{};
                                       if (arg) {
                                           ReadContext ctx;
                                           if (!FieldCodec<Arg>::Read(a, *arg, ctx)) return false;
                                       }
                                       (static_cast<T*>(o)->*fn)(a);
                                       return true;
                                   }});
        return *this;
    }

private:
    FieldInfo& Last() { return m_info.fields.at(m_last); }

    TypeInfo& m_info;
    size_t m_last = 0;
};

template <class T>
concept Reflectable = requires(ClassBuilder<T>& b) { T::Reflect(b); };

namespace detail {
std::string ShortTypeName(const char* qualified);

template <class T>
void FillFields(TypeInfo& info) {
    if constexpr (Reflectable<T>) {
        ClassBuilder<T> b(info);
        T::Reflect(b);
    }
}

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* qualifiedName) {
        auto info = std::make_unique<TypeInfo>();
        info->name = ShortTypeName(qualifiedName);
        info->kind = TypeInfo::Kind::Component;
        info->cppType = typeid(T);
        info->addTo = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        info->self = [](void* p) -> void* {
            return dynamic_cast<T*>(static_cast<Component*>(p));
        };
        FillFields<T>(*info);
        Registry::Get().Add(std::move(info));
    }
};

template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* qualifiedName);
};

template <class T>
struct StructRegistrar {
    explicit StructRegistrar(const char* qualifiedName) {
        auto info = std::make_unique<TypeInfo>();
        info->name = ShortTypeName(qualifiedName);
        info->kind = TypeInfo::Kind::Struct;
        info->cppType = typeid(T);
        info->self = [](void* p) { return p; };
        FillFields<T>(*info);
        Registry::Get().Add(std::move(info));
    }
};
} // namespace detail

// Reads every field present in `fields` into `object` of type `type`; unknown fields and bad
// values are reported through ctx (with the field's name) and skipped. Returns the error count.
int ReadFields(const TypeInfo& type, void* object, const nlohmann::json& fields, ReadContext& ctx);
nlohmann::json WriteFields(const TypeInfo& type, const void* object, WriteContext& ctx);
// True (with `why`, e.g. "-2 is below the minimum 0") when the number `value` (or a number of
// the list `value`) lies outside the field's declared range.
bool FieldOutOfRange(const FieldInfo& f, const nlohmann::json& value, std::string& why);
// Reports (through ctx, one line per field) every required field of `object` left unset.
// Returns the count.
int CheckRequiredFields(const TypeInfo& type, const void* object, ReadContext& ctx);
// Calls a named handler on a component or asset; false when the type has no such handler.
bool CallHandler(const TypeInfo& type, void* object, std::string_view handler,
                 const nlohmann::json* arg = nullptr);

} // namespace engine

#define BY_CAT2(a, b) a##b
#define BY_CAT(a, b) BY_CAT2(a, b)
// Registers a component class (use once, in its .cpp, at namespace scope).
#define BY_COMPONENT(Type)                                                                         \
    static const ::engine::detail::ComponentRegistrar<Type> BY_CAT(by_component_reg_, __LINE__){#Type};
// Registers a data asset class (derived from ScriptableObject).
#define BY_ASSET(Type)                                                                             \
    static const ::engine::detail::AssetRegistrar<Type> BY_CAT(by_asset_reg_, __LINE__){#Type};
// Registers a plain serialisable struct with a static Reflect (for nested fields).
#define BY_STRUCT(Type)                                                                            \
    static const ::engine::detail::StructRegistrar<Type> BY_CAT(by_struct_reg_, __LINE__){#Type};

#include "engine/core/Assets.hpp"

namespace engine {

// Nested plain structs with a static Reflect are read as objects of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<Reflectable<T> && !std::is_base_of_v<Object, T> &&
                                      !std::is_base_of_v<ScriptableObject, T>>> {
    static const TypeInfo& Info() {
        static const TypeInfo info = [] {
            TypeInfo t;
            t.name = typeid(T).name();
            t.kind = TypeInfo::Kind::Struct;
            t.cppType = typeid(T);
            detail::FillFields<T>(t);
            return t;
        }();
        return info;
    }
    static bool Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = Info().FindField(it.key());
            if (!f) return ctx.Fail("unknown field \"" + it.key() + "\"");
            if (std::string why; FieldOutOfRange(*f, it.value(), why))
                return ctx.Fail(it.key() + ": " + why);
            if (!f->read(&v, it.value(), ctx)) {
                ctx.error = it.key() + ": " + ctx.error;
                return false;
            }
        }
        return true;
    }
    static nlohmann::json Write(const T& v, WriteContext& ctx) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& f : Info().fields) o[f.name] = f.write(&v, ctx);
        return o;
    }
};

template <class T>
bool FieldCodec<std::shared_ptr<T>>::Read(std::shared_ptr<T>& v, const nlohmann::json& j,
                                          ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected an asset path, got " + JsonTypeName(j));
    if (!ctx.assets) return ctx.Fail("assets cannot be loaded here");
    std::string err;
    auto a = ctx.assets->template Load<T>(j.get<std::string>(), &err);
    if (!a) return ctx.Fail(err);
    v = std::move(a);
    return true;
}

template <class T>
nlohmann::json FieldCodec<std::shared_ptr<T>>::Write(const std::shared_ptr<T>& v,
                                                     WriteContext& ctx) {
    if (!v || !ctx.assets) return nullptr;
    std::string p = ctx.assets->PathOf(v.get());
    if (p.empty()) return nullptr;
    return p;
}

template <class T>
detail::AssetRegistrar<T>::AssetRegistrar(const char* qualifiedName) {
    static_assert(std::is_base_of_v<ScriptableObject, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = ShortTypeName(qualifiedName);
    info->kind = TypeInfo::Kind::Asset;
    info->cppType = typeid(T);
    info->createAsset = [] { return std::make_shared<T>(); };
    info->self = [](void* p) -> void* {
        return dynamic_cast<T*>(static_cast<ScriptableObject*>(p));
    };
    FillFields<T>(*info);
    Registry::Get().Add(std::move(info));
}

// A list of calls bound in data (target object + component type + handler name, as a button's
// onClick), plus listeners added by code. Invoke runs the bound calls first, in order.
class BoundEvent {
public:
    struct Call {
        Ref<GameObject> target;
        std::string component; // registered type name; empty: the first component with the handler
        std::string handler;
        nlohmann::json argument; // null when the handler takes none
    };
    std::vector<Call> calls;

    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { m_listeners.clear(); }
    void Invoke() const;
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextId = 1;
};

template <>
struct FieldCodec<BoundEvent> {
    static bool Read(BoundEvent& v, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const BoundEvent& v, WriteContext& ctx);
};

} // namespace engine
