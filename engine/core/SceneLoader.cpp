/*
 * Turns JSON documents into trees of game objects and back, and copies objects by combining the
 * two. Build runs a SceneBuilder over one document in three passes: create objects and components,
 * link parents, then read fields, so that references may point forward in the file. A prefab entry
 * starts a nested Build whose single root joins the outer document. Instantiate takes a prefab's
 * document, or writes a live object to a temporary one, builds it, attaches the result to a scene
 * and only then computes its active state.
 */
#include "engine/core/SceneLoader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Project.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManagerState.hpp"

#include <unordered_map>

namespace engine {

namespace {

// Bounds the recursion between BuildPrefab and Build, so a prefab that places itself ends in an
// error. A builder at depth 15 may still start one at depth 16, and that one refuses to go deeper.
constexpr int kMaxPrefabDepth = 16;

// Working state for one entry of the "objects" list, at the same index. A null go marks an entry
// that could not be built, which the later passes skip. The raw go pointer stays usable after
// owned has moved to a parent or to the root list, since the object itself does not move.
struct Built {
    std::string key;
    GameObject* go = nullptr;
    std::unique_ptr<GameObject> owned; // until parented or returned as a root
    const nlohmann::json* entry = nullptr;
    bool isPrefab = false;
};

// A component whose fields, or required references, are handled after all objects exist. The
// pointers refer to the parsed document and to objects under construction, so a record is good
// only while both live. In the m_components list fields is null, because the check for required
// references needs no JSON.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* fields;
    std::string where; // "object 'X' (id k): component 'T'"
};

// Brings both id forms to one key type, so the number 3 and the text "3" name the same object. An
// empty result means the id is unusable, as for 1.5, null or an empty text.
std::string KeyOf(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    return {};
}

} // namespace

namespace detail {
// Builds the objects of one document. Faults inside an entry are logged, counted in errors and
// stepped over, so a single run reports as many of them as it can. Each nested prefab gets a
// builder of its own, which keeps its ids apart from those of the file that places it.
class SceneBuilder {
public:
    SceneBuilder(const std::string& file, AssetCache* assets, int depth)
        : m_file(file), m_assets(assets), m_depth(depth) {}

    void Error(const std::string& where, const std::string& what) {
        ++errors;
        Log::Error(m_file + ": " + where + ": " + what);
    }

    // Writes only the parts that are present, so an entry or override giving just "position" keeps
    // the prefab's rotation and scale. A part that fails to read is reported and keeps its old
    // value, while the others still apply.
    bool ReadTransform(Transform& t, const nlohmann::json& j, const std::string& where) {
        if (!j.is_object()) {
            Error(where, "\"transform\" must be an object");
            return false;
        }
        ReadContext ctx;
        if (j.contains("position")) {
            Vector3 p;
            if (FieldCodec<Vector3>::Read(p, j["position"], ctx)) t.SetLocalPosition(p);
            else Error(where + ": transform.position", ctx.error);
        }
        if (j.contains("rotation")) {
            Quaternion q;
            if (FieldCodec<Quaternion>::Read(q, j["rotation"], ctx)) t.SetLocalRotation(q);
            else Error(where + ": transform.rotation", ctx.error);
        }
        if (j.contains("scale")) {
            Vector3 s;
            if (FieldCodec<Vector3>::Read(s, j["scale"], ctx)) t.SetLocalScale(s);
            else Error(where + ": transform.scale", ctx.error);
        }
        return true;
    }

    // Serves plain objects and prefab instances alike: a missing key leaves the current value,
    // which for a prefab is the one its own file gave. A tag missing from the project is reported
    // but stays assigned.
    void ReadHeader(GameObject& go, const nlohmann::json& e, const std::string& where) {
        if (e.contains("name")) {
            if (e["name"].is_string()) go.SetName(e["name"].get<std::string>());
            else Error(where, "\"name\" must be a text");
        }
        if (e.contains("tag")) {
            if (e["tag"].is_string()) go.m_tag = e["tag"].get<std::string>();
            else Error(where, "\"tag\" must be a text");
            if (Engine* en = Engine::TryGet(); en && !en->project().IsKnownTag(go.m_tag))
                Error(where, "tag \"" + go.m_tag + "\" is not defined in project.json");
        }
        if (e.contains("layer")) {
            const auto& l = e["layer"];
            // The value -1 stands for every failure at once: a wrong JSON type, an unknown name,
            // or a name given when no engine exists. A number such as 40 fails the same range
            // test, and the object then keeps its layer.
            int layer = -1;
            if (l.is_number_integer()) layer = l.get<int>();
            else if (l.is_string() && Engine::TryGet())
                layer = Engine::Get().project().NameToLayer(l.get<std::string>());
            if (layer < 0 || layer > 31) Error(where, "\"layer\" must be 0..31 or a layer name from project.json");
            else go.SetLayer(layer);
        }
        if (e.contains("active")) {
            if (e["active"].is_boolean()) go.m_activeSelf = e["active"].get<bool>();
            else Error(where, "\"active\" must be true or false");
        }
        if (e.contains("transform")) ReadTransform(*go.transform(), e["transform"], where);
    }

    void AddComponents(GameObject& go, const nlohmann::json& list, const std::string& where) {
        if (!list.is_array()) {
            Error(where, "\"components\" must be a list");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            const std::string at = where + ": components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Error(at, "expected {\"type\": name, \"fields\": {...}}");
                continue;
            }
            const std::string type = c["type"].get<std::string>();
            // The object's transform is filled from the header, so an entry of this type is
            // refused; Write leaves the transform out of "components" to match.
            if (type == "Transform") {
                Error(at, "the transform is given by the object's \"transform\", not as a component");
                continue;
            }
            const TypeInfo* info = Registry::Get().Find(type);
            if (!info || info->kind != TypeInfo::Kind::Component) {
                Error(at, "unknown component type \"" + type + "\"");
                continue;
            }
            Component* comp = info->addTo(go);
            // The component is created now, but its fields are only queued: they may refer to
            // objects further down the list that do not exist yet. It is recorded here even
            // without "fields", since a required reference can be missing for that very reason.
            m_components.push_back({comp, info, nullptr, where + ": component \"" + type + "\""});
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean()) comp->m_enabled = c["enabled"].get<bool>();
                else Error(at, "\"enabled\" must be true or false");
            }
            if (c.contains("fields"))
                m_fields.push_back({comp, info, &c["fields"], where + ": component \"" + type + "\""});
        }
    }

    // Finds the object a reference names, or returns null with err set. "ext" holds the index and
    // generation of a live object outside the document, as Write produces it; "ref" is an id of
    // this file, and an optional "path" then leads from that object to one of its children.
    GameObject* Resolve(const nlohmann::json& j, std::string& err) {
        if (j.contains("ext")) {
            const auto& x = j["ext"];
            if (x.is_array() && x.size() == 2) {
                ObjectId id{x[0].get<uint32_t>(), x[1].get<uint32_t>()};
                if (auto* go = dynamic_cast<GameObject*>(detail::ObjectTable::Lookup(id))) return go;
            }
            err = "the referenced object no longer exists";
            return nullptr;
        }
        if (!j.contains("ref")) {
            err = "expected {\"ref\": id}";
            return nullptr;
        }
        const std::string key = KeyOf(j["ref"]);
        // Only entries that were built are in the map, so a reference to a failed entry gets the
        // same message as one to an id that was never declared.
        auto it = m_byKey.find(key);
        if (key.empty() || it == m_byKey.end()) {
            err = "no object with id \"" + key + "\" in this file";
            return nullptr;
        }
        GameObject* go = it->second;
        if (j.contains("path")) {
            if (!j["path"].is_string()) {
                err = "\"path\" must be a text";
                return nullptr;
            }
            const std::string path = j["path"].get<std::string>();
            Transform* t = go->transform()->Find(path);
            if (!t) {
                err = "object \"" + go->name() + "\" has no child \"" + path + "\"";
                return nullptr;
            }
            go = t->gameObject();
        }
        return go;
    }

    // Reads the queued fields in queue order. Overrides are queued after the components of pass 1,
    // and when two of them set the same field the later one wins.
    void ApplyFields(ReadContext& ctx) {
        for (auto& p : m_fields) {
            ReadContext local = ctx;
            local.error.clear();
            Report(p, ReadFields(*p.type, p.component, *p.fields, local), local.error);
        }
        // Required references, once every field of the file (overrides too) has been read.
        for (auto& p : m_components) {
            ReadContext local;
            Report(p, CheckRequiredFields(*p.type, p.component, local), local.error);
        }
    }

    // Logs each line of `error` at the component's place; `n` is the count of faults in it.
    void Report(const PendingFields& p, int n, const std::string& error) {
        if (n <= 0) return;
        errors += n;
        size_t start = 0;
        // Gives each line its own log entry with the full place in front: for "a\nb" the first
        // round logs "a" and moves start to 2, and the second finds no newline, logs "b" and
        // stops.
        while (start <= error.size()) {
            const size_t end = error.find('\n', start);
            Log::Error(m_file + ": " + p.where + ": " +
                       error.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    // Changes parts of a placed prefab. Paths start at the instance's root, and an override
    // without one addresses the root itself. Active state and transform take effect at once,
    // whereas fields join the queue for ApplyFields, because they may hold references into the
    // outer file.
    void ApplyOverrides(GameObject& root, const nlohmann::json& list, const std::string& where) {
        if (!list.is_array()) {
            Error(where, "\"overrides\" must be a list");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& o = list[i];
            const std::string at = where + ": overrides[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                Error(at, "expected {\"path\"?, \"component\"?, \"fields\"?, \"active\"?}");
                continue;
            }
            GameObject* target = &root;
            if (o.contains("path")) {
                Transform* t = o["path"].is_string() ? root.transform()->Find(o["path"].get<std::string>()) : nullptr;
                // Covers both a path that is not a text and one that leads nowhere; dump() can
                // print either kind of value.
                if (!t) {
                    Error(at, "the prefab has no child \"" + o["path"].dump() + "\"");
                    continue;
                }
                target = t->gameObject();
            }
            if (o.contains("active")) {
                if (o["active"].is_boolean()) target->m_activeSelf = o["active"].get<bool>();
                else Error(at, "\"active\" must be true or false");
            }
            if (o.contains("transform")) ReadTransform(*target->transform(), o["transform"], at);
            if (o.contains("component")) {
                if (!o["component"].is_string()) {
                    Error(at, "\"component\" must be a type name");
                    continue;
                }
                const std::string type = o["component"].get<std::string>();
                Component* comp = nullptr;
                // The first component with the type name is taken, so a second one of the same
                // type on that object cannot be reached by an override.
                for (auto& c : target->m_components)
                    if (c->typeInfo() && c->typeInfo()->name == type) {
                        comp = c.get();
                        break;
                    }
                if (!comp) {
                    Error(at, "object \"" + target->name() + "\" has no component \"" + type + "\"");
                    continue;
                }
                if (o.contains("enabled") && o["enabled"].is_boolean()) comp->m_enabled = o["enabled"].get<bool>();
                if (o.contains("fields")) {
                    m_fields.push_back({comp, comp->typeInfo(), &o["fields"],
                                        at + ": component \"" + type + "\""});
                    // An override may clear a reference the prefab set.
                    m_components.push_back({comp, comp->typeInfo(), nullptr,
                                            at + ": component \"" + type + "\""});
                }
            }
        }
    }

    // Returns false only when the document has no usable "objects" list. Faults in single entries
    // still give true, so a caller that needs a faultless load must look at the error count as
    // well.
    bool Run(const nlohmann::json& doc, std::vector<std::unique_ptr<GameObject>>& roots) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            Error("(top)", "expected an object with an \"objects\" list");
            return false;
        }
        const auto& objects = doc["objects"];
        std::vector<Built> built(objects.size());
        std::vector<std::pair<GameObject*, const nlohmann::json*>> overrides;

        // Pass 1: create every object (dormant) with its components.
        for (size_t i = 0; i < objects.size(); ++i) {
            const auto& e = objects[i];
            Built& b = built[i];
            b.entry = &e;
            // Default key by position, so the third entry without an id is "#2". An entry with a
            // bad or repeated id keeps this key too and is still built; a repeated id goes on
            // meaning the first object that used it.
            b.key = "#" + std::to_string(i);
            std::string where = "objects[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                Error(where, "expected an object entry");
                continue;
            }
            if (e.contains("id")) {
                std::string k = KeyOf(e["id"]);
                if (k.empty()) Error(where, "\"id\" must be a text or a whole number");
                else if (m_byKey.count(k)) Error(where, "id \"" + k + "\" is used twice");
                else b.key = k;
            }
            if (e.contains("name") && e["name"].is_string()) where += " \"" + e["name"].get<std::string>() + "\"";
            if (e.contains("prefab")) {
                if (!e["prefab"].is_string()) {
                    Error(where, "\"prefab\" must be an asset path");
                    continue;
                }
                const std::string path = e["prefab"].get<std::string>();
                b.owned = BuildPrefab(path, where);
                if (!b.owned) continue;
                b.isPrefab = true;
                b.go = b.owned.get();
                // Runs after the prefab is complete, so the entry's name, tag, layer, active flag
                // and transform replace those of the prefab's root. The overrides wait for pass 3.
                ReadHeader(*b.go, e, where);
                if (e.contains("overrides")) overrides.emplace_back(b.go, &e["overrides"]);
            } else {
                b.owned.reset(new GameObject("GameObject"));
                b.go = b.owned.get();
                // Set before AddComponents runs, so components are added to an object already
                // marked dormant; the mark is cleared at the end of Run.
                b.go->m_dormant = true;
                ReadHeader(*b.go, e, where);
                if (e.contains("components")) AddComponents(*b.go, e["components"], where);
            }
            m_byKey[b.key] = b.go;
            m_where[b.go] = where;
        }

        // Pass 2: parents.
        for (size_t i = 0; i < built.size(); ++i) {
            Built& b = built[i];
            if (!b.go || !b.entry->contains("parent") || (*b.entry)["parent"].is_null()) continue;
            const std::string pk = KeyOf((*b.entry)["parent"]);
            auto it = m_byKey.find(pk);
            if (it == m_byKey.end()) {
                Error(m_where[b.go], "parent \"" + pk + "\" is not an object of this file; kept at the root");
                continue;
            }
            GameObject* parent = it->second;
            bool cycle = false;
            // Walks up from the proposed parent; meeting the object itself means a loop. If A
            // names B as parent and B names A, A is linked first, then the walk for B goes A, B
            // and stops the link. Without this the two would own each other and drop out of the
            // root list.
            for (GameObject* p = parent; p; p = p->m_parent)
                if (p == b.go) cycle = true;
            if (cycle) {
                Error(m_where[b.go], "parent \"" + pk + "\" would make a cycle; kept at the root");
                continue;
            }
            b.go->m_parent = parent;
            // Ownership passes to the parent, which leaves owned null; that is how the root
            // collection below tells children from roots. Siblings keep the order of the file.
            parent->m_children.push_back(std::move(b.owned));
        }

        // Pass 3: fields (now that every reference target exists), then prefab overrides.
        for (auto& [go, list] : overrides) ApplyOverrides(*go, *list, m_where[go]);
        // References resolve through this builder's own id map, so the callback must not outlive
        // the builder; it is used only by the ApplyFields call that follows.
        ReadContext ctx;
        ctx.assets = m_assets;
        ctx.resolveObject = [this](const nlohmann::json& j, std::string& err) { return Resolve(j, err); };
        ApplyFields(ctx);

        // Whatever still has its owner was never given a parent, or had a bad one, and becomes a
        // root, in file order.
        for (auto& b : built)
            if (b.owned) roots.push_back(std::move(b.owned));
        // Built objects wake only when placed in a scene.
        for (auto& b : built)
            if (b.go) ClearDormant(*b.go);
        return true;
    }

    // Recurses through the children, which also reaches objects inside nested prefabs. Run calls
    // it for parents and children alike, and a repeat visit just clears the flag again.
    static void ClearDormant(GameObject& go) {
        go.m_dormant = false;
        for (auto& c : go.m_children) ClearDormant(*c);
    }

    // Builds a prefab file and hands over its root, or returns null after logging the reason at
    // the place that asked for it. Faults found inside the prefab are added to this builder's
    // count, whether or not the build succeeds.
    std::unique_ptr<GameObject> BuildPrefab(const std::string& path, const std::string& where) {
        if (m_depth >= kMaxPrefabDepth) {
            Error(where, "prefab \"" + path + "\" nests too deep (a prefab that contains itself?)");
            return nullptr;
        }
        if (!m_assets) {
            Error(where, "prefabs cannot be placed here");
            return nullptr;
        }
        std::string err;
        const nlohmann::json* doc = m_assets->LoadJson(path, err);
        if (!doc) {
            Error(where, err);
            return nullptr;
        }
        std::vector<std::unique_ptr<GameObject>> roots;
        int sub = 0;
        if (!SceneLoader::Build(*doc, path, m_assets, roots, &sub, m_depth + 1)) {
            errors += sub;
            Error(where, "prefab \"" + path + "\" could not be built");
            return nullptr;
        }
        errors += sub;
        // The entry stands for one object that can be named, parented and overridden, so any other
        // number of roots is refused; the objects already built are destroyed with the local list.
        if (roots.size() != 1) {
            Error(where, "prefab \"" + path + "\" must have exactly one root object, has " +
                             std::to_string(roots.size()));
            return nullptr;
        }
        return std::move(roots.front());
    }

    int errors = 0;

private:
    std::string m_file;
    AssetCache* m_assets;
    int m_depth;
    std::unordered_map<std::string, GameObject*> m_byKey;
    // Remembers the place text of each object from pass 1, so that messages of the later passes
    // can point to the same entry.
    std::unordered_map<GameObject*, std::string> m_where;
    std::vector<PendingFields> m_fields;
    std::vector<PendingFields> m_components; // every component this file adds, for its limits
};
} // namespace detail

// Appends the built roots to the list and writes the error count even on failure. The result tells
// only whether the document had the right shape.
bool SceneLoader::Build(const nlohmann::json& doc, const std::string& file, AssetCache* assets,
                        std::vector<std::unique_ptr<GameObject>>& roots, int* errors, int depth) {
    detail::SceneBuilder b(file, assets, depth);
    const bool ok = b.Run(doc, roots);
    if (errors) *errors = b.errors;
    return ok;
}

// Writes an object and its descendants as a document that Build can read. All ids are given out
// before anything is written, because a field may refer to an object that comes later.
nlohmann::json SceneLoader::Write(const GameObject& root, AssetCache* assets) {
    std::unordered_map<const GameObject*, int> ids;
    std::vector<const GameObject*> order;
    // Numbers the tree depth first, parents before children: a root with children A and B, where A
    // has a child C, gives root 0, A 1, C 2, B 3.
    auto number = [&](auto& self, const GameObject* g) -> void {
        ids[g] = static_cast<int>(order.size());
        order.push_back(g);
        for (auto& ch : g->children()) self(self, ch.get());
    };
    number(number, &root);

    WriteContext ctx;
    ctx.assets = assets;
    ctx.refOf = [&](const GameObject* g) -> nlohmann::json {
        // A reference inside the tree becomes a local id, so the copy refers to its own parts. One
        // that leads outside keeps the identity of the live object, so original and copy share it.
        if (auto it = ids.find(g); it != ids.end()) return {{"ref", it->second}};
        ObjectId id = g->GetInstanceID();
        return {{"ext", {id.index, id.generation}}};
    };

    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* g : order) {
        nlohmann::json e;
        e["id"] = ids[g];
        e["name"] = g->name();
        e["tag"] = g->tag();
        e["layer"] = g->layer();
        e["active"] = g->activeSelf();
        const Transform* t = g->transform();
        e["transform"] = {{"position", FieldCodec<Vector3>::Write(t->localPosition(), ctx)},
                          {"rotation", FieldCodec<Quaternion>::Write(t->localRotation(), ctx)},
                          {"scale", FieldCodec<Vector3>::Write(t->localScale(), ctx)}};
        // The root's own parent is left out, since it is not in the document; the built copy
        // therefore comes back as a root.
        if (g != &root && g->parent()) e["parent"] = ids[g->parent()];
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : g->components()) {
            if (dynamic_cast<const Transform*>(c.get())) continue;
            const TypeInfo* info = c->typeInfo();
            if (!info) {
                Log::Warning("Instantiate: a component of \"" + g->name() +
                             "\" is not registered and is not copied");
                continue;
            }
            comps.push_back({{"type", info->name}, {"enabled", c->enabled()},
                             {"fields", WriteFields(*info, c.get(), ctx)}});
        }
        e["components"] = std::move(comps);
        objects.push_back(std::move(e));
    }
    return {{"objects", std::move(objects)}};
}

// ---- Instantiate ----

GameObject* SceneLoader::InstantiateImpl(const GameObject* original, Transform* parent, bool worldStays,
                            const Vector3* pos, const Quaternion* rot) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is empty");
        return nullptr;
    }
    Engine& e = Engine::Get();
    AssetCache& assets = e.assets();
    std::vector<std::unique_ptr<GameObject>> roots;
    // A prefab is copied from its stored document; any other object has none and is written out
    // first. The document in written must live until Build returns, because the queued fields
    // point into it.
    const nlohmann::json* doc = assets.PrefabDocument(original);
    nlohmann::json written;
    if (!doc) {
        written = SceneLoader::Write(*original, &assets);
        doc = &written;
    }
    const std::string file = doc == &written ? "copy of \"" + original->name() + "\"" : assets.PathOf(original);
    // Faults in single fields are logged during the build but do not stop the copy; it fails only
    // on an unusable document or when no root comes out.
    if (!SceneLoader::Build(*doc, file, &assets, roots) || roots.empty()) {
        Log::Error("Instantiate: could not copy \"" + original->name() + "\"");
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(roots.front());
    GameObject* go = owned.get();
    go->SetName(original->name() + "(Clone)");
    // A live original's own pose is copied; a prefab's root keeps its file pose.
    SceneData* scene = parent && parent->gameObject()->scene() ? parent->gameObject()->scene()
                                                                : e.scenes().EnsureActive();
    if (parent) {
        // Read before the parent is set, while the local pose is still the world pose. With the
        // copy at (1,0,0) and an unrotated, unscaled parent at (5,0,0), worldStays restores world
        // position (1,0,0); otherwise the copy ends up at (6,0,0).
        const Vector3 wp = go->transform()->localPosition();
        const Quaternion wr = go->transform()->localRotation();
        go->m_parent = parent->gameObject();
        parent->gameObject()->m_children.push_back(std::move(owned));
        go->AttachToScene(scene);
        if (worldStays && !pos) {
            go->transform()->SetPosition(wp);
            go->transform()->SetRotation(wr);
        }
    } else {
        scene->AddRoot(std::move(owned));
        go->AttachToScene(scene);
    }
    if (pos) go->transform()->SetPosition(*pos);
    if (rot) go->transform()->SetRotation(*rot);
    // Comes last, so the copy has its scene, parent and final pose before its active state is
    // worked out. Under an inactive parent it is passed false; without a parent, true.
    go->RecomputeActive(parent ? parent->gameObject()->activeInHierarchy() : true);
    return go;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return SceneLoader::InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return SceneLoader::InstantiateImpl(original, parent, true, &position, &rotation);
}

void SceneLoader::Activate(std::vector<GameObject*>& roots) {
    // Copies the raw pointers into references first, so a root that is destroyed while an earlier
    // one is being activated reads as null and is skipped.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* g = r.get()) g->RecomputeActive(true);
}

} // namespace engine
