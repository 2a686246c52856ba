/*
 * Each step feeds the next: the source is parsed, modules are loaded, replaced definitions are
 * dropped, an entry bind is picked, and what remains is lowered. Functions are lowered first, in
 * item order, and the main body last, all through lower_function, which appends to one program.
 * The set of global names, every bind but the entry, is complete before any body is lowered, so
 * where a bind stands does not change whether it counts as global. A parse or module error returns
 * early with its text and no functions.
 */
#include "lang/compile.h"

#include <map>
#include <set>

#include "lang/loader.h"
#include "lang/lower.h"
#include "lang/parser.h"

namespace lang {

namespace {

// Names an entry bind may have, searched in this order.
constexpr std::string_view kEntryNames[] = {
    "start", "main", "启", "เริ่ม", "시작", "начать", "начало", "inicio", "comenzar", "début",
    "commencer", "démarrer", "anfang", "starten", "início", "शुरू", "ابدأ", "شروع", "התחל",
};

// A later fn or bind of the same name replaces an earlier one, at its own position.
std::vector<Item> drop_duplicates(std::vector<Item> items) {
    // The kind is part of the key, so a fn and a bind sharing a name both stay. For bind x, fn f,
    // bind x, the map holds index 2 for x, and the result is f, then the second x.
    std::map<std::pair<ItemKind, std::string>, size_t> last;
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].kind == ItemKind::Fn || items[i].kind == ItemKind::Bind) {
            last[{items[i].kind, items[i].name}] = i;
        }
    }
    std::vector<Item> kept;
    for (size_t i = 0; i < items.size(); i++) {
        bool keyed = items[i].kind == ItemKind::Fn || items[i].kind == ItemKind::Bind;
        if (!keyed || last[{items[i].kind, items[i].name}] == i) kept.push_back(std::move(items[i]));
    }
    return kept;
}

// The order of kEntryNames decides, not the source order: "start" wins over an earlier "main".
// Failing a name, the first bind whose value is a do block is taken, else null. The result points
// into items, so that vector must stay unchanged while it is in use.
const Item* find_entry(const std::vector<Item>& items) {
    for (std::string_view name : kEntryNames) {
        for (const Item& it : items) {
            if (it.kind == ItemKind::Bind && it.name == name) return &it;
        }
    }
    for (const Item& it : items) {
        if (it.kind == ItemKind::Bind && it.value->kind == ExprKind::Do) return &it;
    }
    return nullptr;
}

Stmt expr_stmt(Expr e) {
    Stmt s;
    s.kind = StmtKind::Expr;
    s.value = std::make_unique<Expr>(std::move(e));
    return s;
}

Expr leaf(ExprKind kind, std::string text) {
    Expr e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

Expr global_set_call(const std::string& name, Expr value) {
    Expr call;
    call.kind = ExprKind::Call;
    call.a = std::make_unique<Expr>(leaf(ExprKind::Ident, "__vesk_global_set"));
    call.list.push_back(leaf(ExprKind::Str, name));
    call.list.push_back(std::move(value));
    return call;
}

// With an entry, the globals are stored first, in item order: x = 9 and main = do { ... } give a
// set call for x, then the bind of main.
Block main_statements(const std::vector<Item>& items, const Item* entry, const NameSet& globals) {
    Block stmts;
    if (entry) {
        for (const Item& it : items) {
            if (it.kind != ItemKind::Bind || !globals.count(it.name)) continue;
            stmts.push_back(expr_stmt(global_set_call(it.name, clone_expr(*it.value))));
        }
    }
    for (const Item& it : items) {
        if (it.kind != ItemKind::Bind) continue;
        if (entry && &it != entry && it.name != "__main__") continue;
        Stmt s;
        s.kind = StmtKind::Bind;
        s.name = it.name;
        s.value = std::make_unique<Expr>(clone_expr(*it.value));
        stmts.push_back(std::move(s));
        // Without an entry the binds are the program's main code, and functions read
        // them as globals: store each one once it has its value (evaluated only once).
        if (!entry) stmts.push_back(expr_stmt(global_set_call(it.name, leaf(ExprKind::Ident, it.name))));
    }
    return stmts;
}

void lower_function(IrProgram& program, IrFunction fn, const Block& body,
                    const std::vector<std::string>& params,
                    const NameSet* globals, uint64_t& closures) {
    LowerCtx cx = new_lower_ctx(fn, fn.param_count, globals, &closures);
    // Register 0 holds the result, so parameters start at 1: for fn f(a, b), a is 1 and b is 2.
    for (size_t i = 0; i < params.size(); i++) bind_name(cx, params[i], i + 1);
    std::optional<IrOperand> value = lower_block(body, cx);
    emit_return(fn, cx.current_block, std::move(value));
    std::vector<IrFunction> lifted = std::move(cx.lifted);
    program.functions.push_back(std::move(fn));
    for (IrFunction& f : lifted) program.functions.push_back(std::move(f));
}

}  // namespace

CompileResult compile_program(std::string_view source, const std::string& module_root) {
    CompileResult r;
    ParseResult parsed = parse_source(source);
    if (!parsed.ok) {
        r.error = std::move(parsed.error);
        return r;
    }
    std::vector<Item> loaded;
    std::set<std::string> seen;
    if (auto err = load_modules(std::move(parsed.items), "", module_root, true, seen, loaded)) {
        r.error = std::move(*err);
        return r;
    }
    std::vector<Item> items = drop_duplicates(std::move(loaded));
    const Item* entry = find_entry(items);
    NameSet globals_set;
    const NameSet* globals = &globals_set;
    for (const Item& it : items) {
        if (it.kind == ItemKind::Bind && &it != entry) globals_set.insert(it.name);
    }
    // One counter is handed to every lower_function call, so it carries on across functions
    // instead of restarting at zero.
    uint64_t closures = 0;
    bool any_fn = false;
    for (const Item& it : items) {
        if (it.kind != ItemKind::Fn) continue;
        any_fn = true;
        IrFunction fn = new_fn_builder(it.name, it.params.size());
        fn.params = it.params;
        lower_function(r.program, std::move(fn), it.body, it.params, globals, closures);
    }
    Block main_body = main_statements(items, entry, globals_set);
    if (!main_body.empty()) {
        lower_function(r.program, new_main_builder(), main_body, {}, globals, closures);
    } else if (!any_fn) {
        // With neither binds nor functions, a main that only moves none into register 0 still
        // gives the program one function.
        IrFunction main = new_main_builder();
        IrInstr mv;
        mv.opcode = Opcode::Move;
        mv.dest = 0;
        mv.a = IrOperand::none();
        push_instr(main, 0, std::move(mv));
        r.program.functions.push_back(std::move(main));
    }
    r.ok = true;
    return r;
}

}  // namespace lang
