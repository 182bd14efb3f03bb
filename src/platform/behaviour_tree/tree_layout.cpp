/*
 * Turns JSON layout documents into TreeLayout objects, checking them against a TaskRegistry on the
 * way. TreeLayout::Load creates the layout and hands it to a LayoutReader, which reads the
 * variables first and then walks the nodes from the root down, because tasks refer to variables by
 * their index in that list. The first problem found throws a TreeLayoutError, so Load returns only
 * a layout that was read to its end. CheckTreeLayouts catches that error file by file and gathers
 * the messages.
 */
#include "platform/behaviour_tree/tree_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace morvale::platform {
namespace {

using Json = nlohmann::json;

// Serves the plain kinds. One enum value covers all component classes, so Describe asks the
// registry for the name of those.
const char* KindName(VariableKind kind) {
    switch (kind) {
        case VariableKind::Bool:
            return "bool";
        case VariableKind::Int:
            return "int";
        case VariableKind::Float:
            return "float";
        case VariableKind::String:
            return "string";
        case VariableKind::Vector:
            return "vector";
        case VariableKind::Object:
            return "object";
        case VariableKind::Component:
            return "component";
    }
    return "?";
}

// Ties a composite's spelling in a layout to its NodeKind, and says whether ReadComposite looks
// for "children" or "child".
struct CompositeInfo {
    const char* type;
    NodeKind kind;
    bool hasChildren;  // else exactly one "child"
};

constexpr CompositeInfo kComposites[] = {
    {"Sequence", NodeKind::Sequence, true},        {"Selector", NodeKind::Selector, true},
    {"Parallel", NodeKind::Parallel, true},        {"Repeat", NodeKind::Repeat, false},
    {"RepeatUntil", NodeKind::RepeatUntil, false}, {"Inverter", NodeKind::Inverter, false},
    {"Succeeder", NodeKind::Succeeder, false},
};

// Null means the name is no composite, and ReadNode then tries it as a task. Since this lookup
// comes first, a task registered under a name such as "Sequence" can't be reached from a layout.
const CompositeInfo* FindComposite(std::string_view type) {
    for (const CompositeInfo& info : kComposites) {
        if (type == info.type) {
            return &info;
        }
    }
    return nullptr;
}

// Reads one layout document; every error names the file and, below the root, the node.
class LayoutReader {
  public:
    LayoutReader(const TaskRegistry& registry, const LayoutFile& file, TreeLayout& layout)
        : _registry(registry), _file(file), _layout(layout) {}

    void Read() {
        Json document;
        try {
            document = Json::parse(_file.text);
        } catch (const Json::parse_error& error) {
            // Turned into a TreeLayoutError because that is the only type CheckTreeLayouts
            // catches.
            Fail("", std::string("is not valid JSON: ") + error.what());
        }
        if (!document.is_object()) {
            Fail("", "must be a JSON object with \"variables\" and \"root\"");
        }
        // Refusing unknown keys means a misspelt "variables" is reported instead of quietly giving
        // a layout with none. "comment" is accepted and ignored.
        for (const auto& [key, value] : document.items()) {
            if (key != "variables" && key != "root" && key != "comment") {
                Fail("", "has an unknown key \"" + key + "\"");
            }
        }
        // Has to come before the root is read: Bind and CheckTaskValues look into
        // _layout.variables while the nodes are being built.
        if (document.contains("variables")) {
            ReadVariables(document["variables"]);
        }
        if (!document.contains("root")) {
            Fail("", "has no \"root\" node");
        }
        _layout.root = ReadNode(document["root"], "root");
    }

  private:
    // Always throws, so callers need no return after a failed test. With an empty where, the
    // message goes straight from the file's path to the problem; otherwise ", node " and the
    // node's path stand between them.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        std::string message = "behaviour tree layout " + std::string(_file.path);
        if (!where.empty()) {
            message += ", node " + where;
        }
        throw TreeLayoutError(message + ": " + what);
    }

    std::string Describe(const VariableType& type) const {
        if (type.kind != VariableKind::Component) {
            return KindName(type.kind);
        }
        const VariableType* known = _registry.FindKind(type.kind, type.component);
        return known != nullptr ? known->name : "component of an unregistered kind";
    }

    // Accepts a bare kind, {"speed": "float"}, or an object with a starting value, {"speed":
    // {"type": "float", "value": 2}}. The JSON library keeps object keys sorted, so the indices of
    // the variables follow their names and not their order in the document.
    void ReadVariables(const Json& variables) {
        if (!variables.is_object()) {
            Fail("", "\"variables\" must be an object of name: kind");
        }
        for (const auto& [name, declaration] : variables.items()) {
            const std::string where = "variable '" + name + "'";
            // In the short form the declaration is itself the kind; the object form below points
            // this at "type" instead.
            const Json* kindName = &declaration;
            const Json* initial = nullptr;
            if (declaration.is_object()) {
                for (const auto& [key, value] : declaration.items()) {
                    if (key != "type" && key != "value") {
                        Fail("", where + " has an unknown key \"" + key + "\"");
                    }
                }
                if (!declaration.contains("type")) {
                    Fail("", where + " has no \"type\"");
                }
                kindName = &declaration["type"];
                if (declaration.contains("value")) {
                    initial = &declaration["value"];
                }
            }
            if (!kindName->is_string()) {
                Fail("", where + ": the kind must be a string");
            }
            const VariableType* type = _registry.FindKind(kindName->get<std::string>());
            if (type == nullptr) {
                Fail("", where + " has an unknown kind \"" + kindName->get<std::string>() + "\"");
            }
            // Starts from the kind's empty value, so a variable declared without "value" still
            // holds something of the right type.
            TreeVariables::Variable variable{name, *type, EmptyValue(type->kind)};
            if (initial != nullptr) {
                std::string problem;
                if (!ReadLiteral(*initial, type->kind, variable.value, problem)) {
                    Fail("", where + ": " + problem);
                }
            }
            _layout.variables.push_back(std::move(variable));
        }
    }

    // Each case returns the same C++ type that ReadLiteral stores for that kind, hence int32_t{0}
    // and 0.0f instead of a plain 0. Keep the two functions in step when a kind is added.
    static SharedValue EmptyValue(VariableKind kind) {
        switch (kind) {
            case VariableKind::Bool:
                return false;
            case VariableKind::Int:
                return int32_t{0};
            case VariableKind::Float:
                return 0.0f;
            case VariableKind::String:
                return std::string();
            case VariableKind::Vector:
                return Vector3{};
            case VariableKind::Object:
                return Ref<GameObject>();
            case VariableKind::Component:
                return Ref<Component>();
        }
        return false;
    }

    // A literal of the kind; object and component kinds take only null (none).
    static bool ReadLiteral(const Json& json, VariableKind kind, SharedValue& out, std::string& problem) {
        // out is written only on success. On failure, problem gets a phrase that completes the
        // caller's message, as in: parameter "speed" expects a number.
        switch (kind) {
            case VariableKind::Bool:
                if (json.is_boolean()) {
                    out = json.get<bool>();
                    return true;
                }
                problem = "expects true or false";
                return false;
            case VariableKind::Int:
                // The range is tested on 64 bits before narrowing: 3000000000 is a whole number
                // but doesn't fit an int32_t, so it is refused. 2.0 is refused as well, because
                // the JSON library stores it as a floating-point number.
                if (json.is_number_integer() && json.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                    json.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
                    out = static_cast<int32_t>(json.get<int64_t>());
                    return true;
                }
                problem = "expects a whole number";
                return false;
            case VariableKind::Float:
                // Whole numbers are welcome here, so 2 becomes 2.0f. The limit matters because
                // 1e39 is a finite double yet lies beyond the largest float, about 3.4e38, and the
                // cast below needs a value in range.
                if (json.is_number() && std::isfinite(json.get<double>()) &&
                    std::abs(json.get<double>()) <= std::numeric_limits<float>::max()) {
                    out = static_cast<float>(json.get<double>());
                    return true;
                }
                problem = "expects a number";
                return false;
            case VariableKind::String:
                if (json.is_string()) {
                    out = json.get<std::string>();
                    return true;
                }
                problem = "expects a string";
                return false;
            case VariableKind::Vector: {
                // The size test comes first and guarantees that json[0] and json[1] exist below.
                // Each element then has to pass the same range test as a Float. The third may be
                // left out: [1, 2] is read as (1, 2, 0).
                if (json.is_array() && (json.size() == 2 || json.size() == 3) &&
                    std::all_of(json.begin(), json.end(), [](const Json& c) {
                        return c.is_number() && std::isfinite(c.get<double>()) &&
                               std::abs(c.get<double>()) <= std::numeric_limits<float>::max();
                    })) {
                    Vector3 v{json[0].get<float>(), json[1].get<float>(),
                              json.size() == 3 ? json[2].get<float>() : 0.0f};
                    out = v;
                    return true;
                }
                problem = "expects [x, y] or [x, y, z]";
                return false;
            }
            case VariableKind::Object:
            case VariableKind::Component:
                if (json.is_null()) {
                    out = EmptyValue(kind);
                    return true;
                }
                problem = "can only be null (the game sets it)";
                return false;
        }
        return false;
    }

    // Gives the position in _layout.variables, which is what a binding stores, or -1 when no
    // variable has the name.
    int32_t VariableIndex(std::string_view name) const {
        for (size_t i = 0; i < _layout.variables.size(); ++i) {
            if (_layout.variables[i].name == name) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // Reads a node and, through ReadComposite, everything under it, so the recursion goes as deep
    // as the layout is nested. path arrives as the position alone; errors use it bare until the
    // type is known.
    LayoutNode ReadNode(const Json& json, const std::string& path) {
        if (!json.is_object()) {
            Fail(path, "must be an object with a \"type\"");
        }
        if (!json.contains("type") || !json["type"].is_string()) {
            Fail(path, "has no \"type\" string");
        }
        LayoutNode node;
        node.type = json["type"].get<std::string>();
        node.name = node.type;
        if (json.contains("name")) {
            if (!json["name"].is_string()) {
                Fail(path + " (" + node.type + ")", "\"name\" must be a string");
            }
            node.name = json["name"].get<std::string>();
        }
        // The name is added only when it differs from the type. A Sequence at the top gets "root
        // (Sequence)", and its second child, a Selector named "attack", gets "root (Sequence)/1
        // (Selector 'attack')".
        node.path = path + " (" + node.type + (node.name != node.type ? " '" + node.name + "'" : "") + ")";

        const CompositeInfo* composite = FindComposite(node.type);
        if (composite != nullptr) {
            ReadComposite(json, *composite, node);
        } else {
            ReadTask(json, node);
        }
        return node;
    }

    // allowed comes on top of the three keys that every node may have. This is what refuses
    // "children" on an Inverter or "abort" on a Parallel.
    void CheckKeys(const Json& json, const LayoutNode& node,
                   std::initializer_list<std::string_view> allowed) const {
        for (const auto& [key, value] : json.items()) {
            if (key == "type" || key == "name" || key == "comment") {
                continue;
            }
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Fail(node.path, "has an unknown key \"" + key + "\"");
            }
        }
    }

    void ReadComposite(const Json& json, const CompositeInfo& info, LayoutNode& node) {
        node.kind = info.kind;
        // Decides only whether "abort" passes CheckKeys. The later test for that key needs no
        // check of the kind, since the other composites have failed by then.
        const bool canAbort = info.kind == NodeKind::Sequence || info.kind == NodeKind::Selector;
        if (info.hasChildren) {
            if (canAbort) {
                CheckKeys(json, node, {"children", "abort", "params"});
            } else {
                CheckKeys(json, node, {"children", "params"});
            }
            if (!json.contains("children") || !json["children"].is_array() || json["children"].empty()) {
                Fail(node.path, "needs a non-empty \"children\" list");
            }
            int index = 0;
            // Children keep the order of the list, and the index in each path is the child's
            // position in node.children, counted from 0.
            for (const Json& child : json["children"]) {
                node.children.push_back(ReadNode(child, node.path + "/" + std::to_string(index++)));
            }
        } else {
            CheckKeys(json, node, {"child", "params"});
            if (!json.contains("child")) {
                Fail(node.path, "needs a \"child\"");
            }
            // The single child goes into the same vector, which therefore holds exactly one node
            // for these kinds.
            node.children.push_back(ReadNode(json["child"], node.path + "/child"));
        }
        if (json.contains("abort")) {
            ReadAbort(json["abort"], node);
        }
        const Json empty = Json::object();
        // The contains test is needed because [] on a const Json requires the key to exist. Both
        // branches are const lvalues, so params refers to the document or to empty without a copy;
        // empty must stay a named local that outlives it.
        const Json& params = json.contains("params") ? json["params"] : empty;
        if (!params.is_object()) {
            Fail(node.path, "\"params\" must be an object");
        }
        for (const auto& [key, value] : params.items()) {
            ReadCompositeParam(key, value, node);
        }
    }

    void ReadAbort(const Json& value, LayoutNode& node) const {
        static constexpr std::pair<std::string_view, AbortType> kAborts[] = {
            {"none", AbortType::None},
            {"self", AbortType::Self},
            {"lowerPriority", AbortType::LowerPriority},
            {"both", AbortType::Both},
        };
        // Asking a number for its string would throw the JSON library's own error instead of a
        // TreeLayoutError, so the type is tested first. A value that isn't a string and a string
        // not in the table both end at the Fail below.
        if (value.is_string()) {
            for (const auto& [name, type] : kAborts) {
                if (value.get<std::string>() == name) {
                    node.abort = type;
                    return;
                }
            }
        }
        Fail(node.path, "\"abort\" must be \"none\", \"self\", \"lowerPriority\" or \"both\"");
    }

    void ReadCompositeParam(const std::string& key, const Json& value, LayoutNode& node) const {
        // Reports a known key with a bad value. It always throws through Fail, so no case runs on
        // past it. A key the kind doesn't have leaves the switch and reaches the last line
        // instead.
        const auto bad = [&](const std::string& what) {
            Fail(node.path, "parameter \"" + key + "\" " + what);
        };
        switch (node.kind) {
            case NodeKind::Parallel:
                if (key == "succeedOn") {
                    // Comparing a Json with text is simply false when it holds another type, so no
                    // is_string test is needed.
                    if (value == "all" || value == "any") {
                        node.succeedOnAny = value == "any";
                        return;
                    }
                    bad("must be \"all\" or \"any\"");
                }
                break;
            case NodeKind::Repeat:
                if (key == "count") {
                    // -1 and 3 pass, while 0 and -2 fail. The upper bound keeps a count such as
                    // 3000000000 from being narrowed to 32 bits.
                    if (value.is_number_integer() && value.get<int64_t>() >= -1 &&
                        value.get<int64_t>() != 0 &&
                        value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
                        node.count = static_cast<int32_t>(value.get<int64_t>());
                        return;
                    }
                    bad("must be a whole number above 0, or -1 for ever");
                }
                if (key == "endOnFailure") {
                    if (value.is_boolean()) {
                        node.endOnFailure = value.get<bool>();
                        return;
                    }
                    bad("must be true or false");
                }
                break;
            case NodeKind::RepeatUntil:
                if (key == "until") {
                    if (value == "success" || value == "failure") {
                        // The test above leaves only two values, so anything but "success" is
                        // "failure" here.
                        node.until = value == "success" ? TaskStatus::Success : TaskStatus::Failure;
                        return;
                    }
                    bad("must be \"success\" or \"failure\"");
                }
                break;
            // Sequence, Selector, Inverter and Succeeder take no parameters, so any key given to
            // them fails.
            default:
                break;
        }
        Fail(node.path, node.type + " has no parameter \"" + key + "\"");
    }

    // Resolves the type, refuses stray keys, binds the parameters and only then checks their
    // values, as the check needs the finished bindings.
    void ReadTask(const Json& json, LayoutNode& node) {
        node.task = _registry.ShareTask(node.type);
        if (node.task == nullptr) {
            Fail(node.path, "unknown task or composite \"" + node.type + "\"");
        }
        CheckKeys(json, node, {"params"});
        const Json empty = Json::object();
        const Json& params = json.contains("params") ? json["params"] : empty;
        if (!params.is_object()) {
            Fail(node.path, "\"params\" must be an object");
        }
        // Done separately because the loop after it goes through the type's own parameters and
        // would never notice an extra key in the layout.
        for (const auto& [key, value] : params.items()) {
            if (node.task->FindParam(key) == nullptr) {
                Fail(node.path, node.type + " has no parameter \"" + key + "\"");
            }
        }
        // Adds one binding for each declared parameter, in declared order, including those the
        // layout leaves out.
        for (const TaskParam& param : node.task->params) {
            node.bindings.push_back(Bind(param, params, node));
        }
        CheckTaskValues(node);
    }

    LayoutNode::Binding Bind(const TaskParam& param, const Json& params, const LayoutNode& node) const {
        LayoutNode::Binding binding;
        // Points into the params of the type that node.task shares, so a binding must not outlive
        // that ownership.
        binding.param = &param;
        const std::string what = "parameter \"" + param.name + "\"";
        if (params.contains(param.name)) {
            const Json& value = params[param.name];
            // An object can only mean a variable, since no literal is written as one: vectors are
            // arrays. That is why {"x": 1} on a shared field gets the message about {"var":
            // "name"}.
            if (value.is_object()) {
                if (!param.shared) {
                    Fail(node.path, what + " takes a literal, not a variable");
                }
                if (value.size() != 1 || !value.contains("var") || !value["var"].is_string()) {
                    Fail(node.path, what + ": a variable is written {\"var\": \"name\"}");
                }
                binding.variable = BindVariable(param, value["var"].get<std::string>(), node);
                return binding;
            }
            SharedValue literal;
            std::string problem;
            if (!ReadLiteral(value, param.type.kind, literal, problem)) {
                Fail(node.path, what + " " + problem);
            }
            binding.literal = std::move(literal);
            return binding;
        }
        if (param.shared) {
            // Left out: the variable of the same name, when the layout has one.
            if (VariableIndex(param.name) >= 0) {
                // A variable with this name but another type is an error from BindVariable; the
                // field isn't quietly left unbound.
                binding.variable = BindVariable(param, param.name, node);
                return binding;
            }
            if (param.required) {
                Fail(node.path, what + " needs a variable (" + Describe(param.type) +
                                    "): the layout has no variable \"" + param.name + "\" and binds none");
            }
        } else if (param.required) {
            Fail(node.path, what + " must be given");
        }
        // Reached only by an optional parameter that was left out, with neither a variable nor a
        // literal set here.
        return binding;
    }

    int32_t BindVariable(const TaskParam& param, const std::string& name, const LayoutNode& node) const {
        const int32_t index = VariableIndex(name);
        if (index < 0) {
            Fail(node.path, "parameter \"" + param.name + "\" names an unknown variable \"" + name + "\"");
        }
        const VariableType& type = _layout.variables[static_cast<size_t>(index)].type;
        // The two types have to compare equal, and nothing is converted. A literal is more
        // lenient, as a Float parameter takes a plain 2.
        if (!(type == param.type)) {
            Fail(node.path, "parameter \"" + param.name + "\" needs " + Describe(param.type) +
                                ", but variable \"" + name + "\" is " + Describe(type));
        }
        return index;
    }

    // Makes the task once with its literal values, so the task type can say what is wrong.
    void CheckTaskValues(const LayoutNode& node) const {
        if (!node.task->check) {
            return;
        }
        // A throwaway task that is given no tree here, so a type's check may read the task's
        // fields but can't use tree(), variables() or routines. It is destroyed when this method
        // returns.
        std::unique_ptr<Task> task = node.task->make();
        // Fields without a literal or a variable keep the values the task's constructor gave them.
        // Bound ones are filled through assign and not bind, so the check works on the field's own
        // value and is never tied to the layout's variable.
        for (const LayoutNode::Binding& binding : node.bindings) {
            if (binding.literal) {
                binding.param->assign(*task, *binding.literal);
            } else if (binding.variable >= 0 && binding.param->bind) {
                // Bound fields read their variable's starting value during the check.
                binding.param->assign(*task, _layout.variables[static_cast<size_t>(binding.variable)].value);
            }
        }
        const std::string problem = node.task->check(*task);
        if (!problem.empty()) {
            Fail(node.path, problem);
        }
    }

    // Held by reference, so all three must outlive the reader. Load uses it as a temporary within
    // one statement.
    const TaskRegistry& _registry;
    const LayoutFile& _file;
    TreeLayout& _layout;
};

// Turns "trees/guard.json" into "guard", and leaves a name without that ending as it is. The size
// test is above 5 and not from 5, so a file called just ".json" keeps its name instead of ending
// up with an empty one.
std::string StemOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (file.size() > 5 && file.substr(file.size() - 5) == ".json") {
        file.remove_suffix(5);
    }
    return std::string(file);
}

}  // namespace

// Copies the path into the layout and shares the task types, so nodes keep their types alive by
// themselves. When Read throws, the half-filled layout is released and the error goes to the
// caller.
std::shared_ptr<const TreeLayout> TreeLayout::Load(const TaskRegistry& registry, const LayoutFile& file) {
    auto layout = std::make_shared<TreeLayout>();
    layout->name = StemOf(file.path);
    layout->path = std::string(file.path);
    LayoutReader(registry, file, *layout).Read();
    return layout;
}

// Loads each file only for its errors and drops the result. Load stops at the first problem, so a
// file adds at most one message, and others may show once that one is corrected. An empty list
// means that every file loaded.
std::vector<std::string> CheckTreeLayouts(const TaskRegistry& registry,
                                          const std::vector<LayoutFile>& files) {
    std::vector<std::string> problems;
    for (const LayoutFile& file : files) {
        try {
            TreeLayout::Load(registry, file);
        } catch (const TreeLayoutError& error) {
            problems.emplace_back(error.what());
        }
    }
    return problems;
}

}  // namespace morvale::platform
