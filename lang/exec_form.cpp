#include "lang/exec_form.h"

#include <algorithm>
#include <map>

#include "lang/interp_ops.h"
#include "runtime/builtins.h"

using namespace runtime;

namespace lang {

uint64_t* stack_push_chunk(ValueStack& s, uint64_t words) {
    size_t next = s.chunks.empty() || !s.top ? 0 : s.chunk + 1;
    if (next == s.chunks.size() || s.sizes[next] < words) {
        // Chunks after the one in use hold no window, so a small one can be replaced.
        // The first is small (most runs never leave it); later ones grow to 16384 words.
        uint64_t grown = uint64_t{1024} << (next < 4 ? next : 4);
        uint64_t size = words > grown ? words : grown;
        if (next == s.chunks.size()) {
            s.chunks.emplace_back();
            s.sizes.push_back(0);
            s.resume.push_back(nullptr);
        }
        s.chunks[next] = std::make_unique_for_overwrite<uint64_t[]>(size);
        std::fill_n(s.chunks[next].get(), size, kNoneWord);
        s.sizes[next] = size;
    }
    s.resume[next] = s.top;
    s.chunk = next;
    s.top = s.chunks[next].get() + words;
    s.limit = s.chunks[next].get() + s.sizes[next];
    return s.chunks[next].get();
}

namespace {

constexpr uint32_t kNoSlot = UINT32_MAX;

bool is_register(const IrOperand& o) {
    return o.kind == OperandKind::Register || o.kind == OperandKind::RegisterAlt;
}

bool has_dest(const IrInstr& i) {
    return static_cast<uint8_t>(i.opcode) < 22;
}

struct Builder {
    Interpreter& in;
    const IrFunction& f;
    ExecFunction out;
    uint64_t n = 0;
    std::vector<uint32_t> reads, writes;
    std::vector<uint32_t> folded;  // a temporary's constant slot, or kNoSlot
    std::map<uint64_t, uint32_t> constant_slots;

    Builder(Interpreter& i, const IrFunction& fn) : in(i), f(fn) {}

    // Temporaries: registers of unnamed single-assignment locals.
    bool is_temp(uint64_t r) const {
        if (r <= f.param_count || r >= n) return false;
        uint64_t local = r - f.param_count - 1;
        return local < f.locals.size() && f.locals[local].is_var == 0 && !f.locals[local].name;
    }

    uint32_t constant(uint64_t word) {
        auto hit = constant_slots.find(word);
        if (hit != constant_slots.end()) return hit->second;
        auto slot = static_cast<uint32_t>(n + out.constants.size());
        out.constants.push_back(word);
        constant_slots.emplace(word, slot);
        return slot;
    }

    uint32_t slot(const IrOperand& o) {
        if (is_register(o)) {
            uint32_t k = folded[o.reg];
            return k != kNoSlot ? k : static_cast<uint32_t>(o.reg);
        }
        // Literal strings stay alive in the run's literal cache, function values and the
        // rest own nothing: the words can sit in the window unowned.
        return constant(interp_operand(in, o, nullptr, 0).bits());
    }

    void count_uses() {
        reads.assign(n, 0);
        writes.assign(n, 0);
        auto read = [&](const IrOperand& o) {
            if (is_register(o)) reads[o.reg]++;
        };
        for (const IrBlock& b : f.blocks) {
            for (const IrInstr& i : b.instrs) {
                if (has_dest(i)) writes[i.dest]++;
                read(i.a);
                read(i.b);
                read(i.c);
                for (const IrOperand& o : i.args) read(o);
            }
            if (b.term.kind == IrTerminator::Branch) read(b.term.cond);
        }
    }

    // A temporary written once, by a Move of a constant, is that constant wherever it
    // is read (the lowering writes temporaries before it reads them).
    void fold_constant_temps() {
        folded.assign(n, kNoSlot);
        for (const IrBlock& b : f.blocks) {
            for (const IrInstr& i : b.instrs) {
                if (i.opcode == Opcode::Move && writes[i.dest] == 1 && is_temp(i.dest) &&
                    !is_register(i.a)) {
                    folded[i.dest] = slot(i.a);
                }
            }
        }
    }

    uint32_t args(const std::vector<IrOperand>& operands) {
        auto first = static_cast<uint32_t>(out.arg_slots.size());
        for (const IrOperand& o : operands) out.arg_slots.push_back(slot(o));
        return first;
    }

    uint32_t name(const std::string& text) {
        out.names.push_back(text);
        return static_cast<uint32_t>(out.names.size() - 1);
    }

    ExecInstr call(const IrInstr& i, uint32_t dest) {
        ExecInstr x{ExecOp::CallValue};
        x.d = dest;
        x.n = static_cast<uint32_t>(i.args.size());
        x.e = args(i.args);
        if (i.a.kind != OperandKind::FnName) {
            x.a = slot(i.a);
            return x;
        }
        const std::string& callee = i.a.text;
        auto program_fn = in.function_index.find(callee);
        if (program_fn != in.function_index.end()) {
            x.op = ExecOp::CallProgram;
            x.a = program_fn->second;
            return x;
        }
        if (is_kernel_call(callee)) {
            x.op = ExecOp::CallKernel;
            x.a = name(callee);
            return x;
        }
        OwnName own = own_name(callee);
        if (own == OwnName::ListPush && x.n == 2) {
            x.op = ExecOp::ListPush;
            return x;
        }
        if (own != OwnName::None && x.n >= own_min_args(own)) {
            x.op = ExecOp::CallOwn;
            x.sub = static_cast<uint8_t>(own);
            return x;
        }
        if (in.builtin_allowed && !in.builtin_allowed(callee)) {
            x.op = ExecOp::CallNone;
            return x;
        }
        if (callee == "__vesk_global" && x.n == 1) {
            uint64_t key = out.arg_slots[x.e];
            if (key >= n && word_tag(out.constants[key - n]) == TAG_STRING) {
                Value text = Value::borrow(out.constants[key - n]);
                out.globals.push_back(GlobalRead{std::string(string_text(text))});
                x.op = ExecOp::Global;
                x.a = static_cast<uint32_t>(out.globals.size() - 1);
                return x;
            }
        }
        int core = builtin_core_find(callee.data(), callee.size());
        if (core >= 0 && builtin_core_body(core)) {
            x.op = ExecOp::CallTarget;
            x.a = static_cast<uint32_t>(out.targets.size());
            out.targets.push_back(BuiltinTarget{builtin_core_run, core, builtin_core_body(core)});
            return x;
        }
        if (core >= 0) {
            x.op = ExecOp::CallCore;
            x.a = static_cast<uint32_t>(core);
            return x;
        }
        BuiltinTarget target;
        if (builtin_resolve(callee.data(), callee.size(), target)) {
            x.op = ExecOp::CallTarget;
            x.a = static_cast<uint32_t>(out.targets.size());
            out.targets.push_back(target);
            return x;
        }
        x.op = ExecOp::CallBuiltin;  // unknown: the call reports it, once per name
        x.a = name(callee);
        return x;
    }

    // The instruction for i writing `dest`; false when it does nothing.
    bool instr(const IrInstr& i, uint32_t dest, ExecInstr& x) {
        switch (i.opcode) {
        case Opcode::Move:
            x = {ExecOp::Move, 0, dest, slot(i.a)};
            return true;
        case Opcode::Binary:
            if (i.op > 12) {
                x = {ExecOp::SetNone, 0, dest};
                return true;
            }
            x = {static_cast<ExecOp>(i.op), 0, dest, slot(i.a), slot(i.b)};
            return true;
        case Opcode::Unary: x = {ExecOp::Unary, i.op, dest, slot(i.a)}; return true;
        case Opcode::Call: x = call(i, dest); return true;
        case Opcode::List:
            x = {ExecOp::List, 0, dest};
            x.n = static_cast<uint32_t>(i.args.size());
            x.e = args(i.args);
            return true;
        case Opcode::Index: x = {ExecOp::Index, 0, dest, slot(i.a), slot(i.b)}; return true;
        case Opcode::Asm: x = {ExecOp::Asm, 0, dest}; return true;
        case Opcode::IndexStore:
            x = {ExecOp::IndexStore, 0, 0, slot(i.a), slot(i.b), slot(i.c)};
            return true;
        default:
            if (!has_dest(i)) return false;
            x = {ExecOp::SetNone, 0, dest};
            return true;
        }
    }

    // Blocks a back edge enters: the targets of the edges a depth-first walk finds
    // returning to a block still on its path. Every cycle has such an edge, so every
    // loop passes a head; a block that later blocks only join (the end of an `if`) is
    // not one, and a call through it pays no check.
    std::vector<bool> loop_heads() const {
        size_t count = f.blocks.size();
        std::vector<bool> head(count);
        enum State : uint8_t { kNew, kOnPath, kDone };
        std::vector<uint8_t> state(count, kNew);
        auto successors = [&](size_t bi) {
            std::vector<uint64_t> next;
            const IrTerminator& t = f.blocks[bi].term;
            if (t.kind == IrTerminator::Jump) next.push_back(t.next_block);
            if (t.kind == IrTerminator::Branch) {
                for (const IrCase& c : t.cases) next.push_back(c.next_block);
                next.push_back(t.default_block);
            }
            return next;
        };
        struct Visit {
            size_t block;
            std::vector<uint64_t> next;
            size_t at;
        };
        std::vector<Visit> path;
        for (size_t root = 0; root < count; root++) {
            if (state[root] != kNew) continue;
            state[root] = kOnPath;
            path.push_back({root, successors(root), 0});
            while (!path.empty()) {
                Visit& v = path.back();
                if (v.at == v.next.size()) {
                    state[v.block] = kDone;
                    path.pop_back();
                    continue;
                }
                uint64_t to = v.next[v.at++];
                if (to >= count) continue;  // the function's exit
                if (state[to] == kOnPath) head[to] = true;
                if (state[to] != kNew) continue;
                state[to] = kOnPath;
                path.push_back({to, successors(to), 0});
            }
        }
        return head;
    }

    static bool is_compare(const ExecInstr& x) {
        return x.op >= ExecOp::Eq && x.op <= ExecOp::Ge;
    }

    void build() {
        n = register_count(f);
        out.registers = static_cast<uint32_t>(n);
        out.params = static_cast<uint32_t>(f.param_count);
        count_uses();
        fold_constant_temps();
        // A step limit is checked after every instruction; a heap budget and Ctrl-C at
        // function entry and loop heads, which a program that keeps allocating or
        // looping reaches soon after.
        bool bounded = in.steps_left != UINT64_MAX;
        std::vector<bool> loop_head = loop_heads();
        std::vector<uint32_t> block_pc(f.blocks.size());
        std::vector<size_t> patches;  // jumps whose d and e are still block numbers
        for (size_t bi = 0; bi < f.blocks.size(); bi++) {
            const IrBlock& b = f.blocks[bi];
            block_pc[bi] = static_cast<uint32_t>(out.code.size());
            if (bounded)
                out.code.push_back({ExecOp::Check});
            else if ((in.out_of_memory || in.interruptible) && (bi == 0 || loop_head[bi]))
                out.code.push_back({ExecOp::CheckHeap});
            for (size_t k = 0; k < b.instrs.size(); k++) {
                const IrInstr& i = b.instrs[k];
                if (i.opcode == Opcode::Move && !is_register(i.a) && is_temp(i.dest) &&
                    folded[i.dest] != kNoSlot) {
                    continue;  // read as its constant
                }
                auto dest = static_cast<uint32_t>(i.dest);
                // `t = ...; Move c <- t` with t read only there: write c directly.
                bool fold_move = false;
                if (has_dest(i) && k + 1 < b.instrs.size()) {
                    const IrInstr& next = b.instrs[k + 1];
                    if (next.opcode == Opcode::Move && is_register(next.a) && next.a.reg == i.dest &&
                        is_temp(i.dest) && writes[i.dest] == 1 && reads[i.dest] == 1) {
                        dest = static_cast<uint32_t>(next.dest);
                        fold_move = true;
                    }
                }
                ExecInstr x{ExecOp::SetNone};
                if (instr(i, dest, x)) {
                    out.code.push_back(x);
                    if (bounded) out.code.push_back({ExecOp::Check});
                }
                if (fold_move) k++;
            }
            if (terminator(b, bi, block_pc[bi])) patches.push_back(out.code.size() - 1);
        }
        auto exit_pc = static_cast<uint32_t>(out.code.size());
        out.code.push_back({ExecOp::Return});
        auto target = [&](uint32_t block) {
            return block < block_pc.size() ? block_pc[block] : exit_pc;
        };
        for (size_t p : patches) {
            out.code[p].d = target(out.code[p].d);
            if (out.code[p].op != ExecOp::Jump) out.code[p].e = target(out.code[p].e);
        }
        // A jump to a lone branch (a loop's back edge to its test) takes the branch itself.
        for (size_t p : patches) {
            ExecInstr& x = out.code[p];
            if (x.op != ExecOp::Jump) continue;
            const ExecInstr& to = out.code[x.d];
            if (to.op == ExecOp::Branch || (to.op >= ExecOp::JumpEq && to.op <= ExecOp::JumpGe)) x = to;
        }
        // Setting the result and returning is one instruction, and a jump to it is too.
        for (size_t p = 0; p + 1 < out.code.size(); p++) {
            ExecInstr& x = out.code[p];
            if (x.op == ExecOp::Move && x.d == 0 && out.code[p + 1].op == ExecOp::Return)
                x = {ExecOp::ReturnMove, 0, 0, x.a};
        }
        for (size_t p : patches) {
            ExecInstr& x = out.code[p];
            if (x.op == ExecOp::Jump && out.code[x.d].op == ExecOp::ReturnMove) x = out.code[x.d];
        }
        results_into_place();
        sort_registers();
        constant_operands();
        clears_per_return();
    }

    // A value computed only to be returned goes straight to the result register: `r =
    // a; return r` returns a, and `r = x + y; return r` writes register 0 and returns,
    // where nothing jumps to the return. Register r is never read again either way: the
    // call ends there.
    void results_into_place() {
        std::vector<bool> target(out.code.size() + 1);
        for (const ExecInstr& x : out.code) {
            bool jump = x.op == ExecOp::Jump || x.op == ExecOp::Branch ||
                        (x.op >= ExecOp::JumpEq && x.op <= ExecOp::JumpGe);
            if (!jump) continue;
            if (x.d < target.size()) target[x.d] = true;
            if (x.op != ExecOp::Jump && x.e < target.size()) target[x.e] = true;
        }
        for (size_t p = 1; p < out.code.size(); p++) {
            ExecInstr& x = out.code[p - 1];
            ExecInstr& ret = out.code[p];
            if (ret.op != ExecOp::ReturnMove || ret.a == 0 || x.d != ret.a) continue;
            if (x.op == ExecOp::Move) {
                x = {ExecOp::ReturnMove, 0, 0, x.a};
                continue;
            }
            bool binary = x.op >= ExecOp::Add && x.op <= ExecOp::Or;
            if (target[p] || !binary || x.a == 0 || x.b == 0) continue;
            x.d = 0;
            ret = {ExecOp::Return};
        }
    }

    // Arithmetic and compares of a register with a constant read the constant from the
    // function's table; a function whose window then holds no constant a call reads
    // copies none in.
    void constant_operands() {
        auto is_const = [&](uint32_t slot) { return slot >= n; };
        bool reads = false;
        auto read = [&](uint32_t slot) { reads = reads || is_const(slot); };
        for (ExecInstr& x : out.code) {
            auto op = static_cast<uint8_t>(x.op);
            bool binary = x.op >= ExecOp::Add && x.op <= ExecOp::Ge;
            bool jump = x.op >= ExecOp::JumpEq && x.op <= ExecOp::JumpGe;
            if ((binary || jump) && !is_const(x.a) && is_const(x.b)) {
                x.op = static_cast<ExecOp>(binary ? static_cast<uint8_t>(ExecOp::AddK) + op
                                                  : static_cast<uint8_t>(ExecOp::JumpEqK) + op -
                                                        static_cast<uint8_t>(ExecOp::JumpEq));
                x.b -= static_cast<uint32_t>(n);
            }
            switch (x.op) {
            case ExecOp::Add: case ExecOp::Sub: case ExecOp::Mul: case ExecOp::Div: case ExecOp::Rem:
            case ExecOp::Eq: case ExecOp::Ne: case ExecOp::Lt: case ExecOp::Gt: case ExecOp::Le:
            case ExecOp::Ge: case ExecOp::And: case ExecOp::Or: case ExecOp::Index:
            case ExecOp::JumpEq: case ExecOp::JumpNe: case ExecOp::JumpLt: case ExecOp::JumpGt:
            case ExecOp::JumpLe: case ExecOp::JumpGe:
                read(x.a), read(x.b);
                break;
            case ExecOp::IndexStore: read(x.a), read(x.b), read(x.e); break;
            case ExecOp::Move: case ExecOp::Unary: case ExecOp::Branch: case ExecOp::ReturnMove:
            case ExecOp::CallValue:
            case ExecOp::AddK: case ExecOp::SubK: case ExecOp::MulK: case ExecOp::DivK: case ExecOp::RemK:
            case ExecOp::EqK: case ExecOp::NeK: case ExecOp::LtK: case ExecOp::GtK: case ExecOp::LeK:
            case ExecOp::GeK: case ExecOp::JumpEqK: case ExecOp::JumpNeK: case ExecOp::JumpLtK:
            case ExecOp::JumpGtK: case ExecOp::JumpLeK: case ExecOp::JumpGeK:
                read(x.a);
                break;
            default: break;
            }
            bool has_args = x.op == ExecOp::List || x.op == ExecOp::CallTarget || x.op == ExecOp::ListPush ||
                            (x.op >= ExecOp::CallProgram && x.op <= ExecOp::CallValue && x.op != ExecOp::CallNone);
            if (has_args)
                for (uint32_t k = 0; k < x.n; k++) read(out.arg_slots[x.e + k]);
        }
        out.window_constant_words = reads ? static_cast<uint32_t>(out.constants.size()) : 0;
    }

    // What an instruction leaves in its destination register: nothing (jumps, checks,
    // returns and IndexStore write none), only numbers, booleans or none, or possibly
    // an object.
    enum DestKind : uint8_t { kUnwritten, kPlain, kOwning };
    static DestKind dest_kind(ExecOp op) {
        switch (op) {
        case ExecOp::Sub: case ExecOp::Mul: case ExecOp::Div: case ExecOp::Rem:
        case ExecOp::Eq: case ExecOp::Ne: case ExecOp::Lt: case ExecOp::Gt: case ExecOp::Le:
        case ExecOp::Ge: case ExecOp::And: case ExecOp::Or: case ExecOp::SetNone:
        case ExecOp::CallNone: case ExecOp::Asm:
        case ExecOp::SubK: case ExecOp::MulK: case ExecOp::DivK: case ExecOp::RemK:
        case ExecOp::EqK: case ExecOp::NeK: case ExecOp::LtK: case ExecOp::GtK: case ExecOp::LeK:
        case ExecOp::GeK:
            return kPlain;
        case ExecOp::Add: case ExecOp::Move: case ExecOp::Unary: case ExecOp::Index:
        case ExecOp::List: case ExecOp::CallProgram: case ExecOp::CallOwn: case ExecOp::CallKernel:
        case ExecOp::CallCore: case ExecOp::CallBuiltin: case ExecOp::CallValue: case ExecOp::Global:
        case ExecOp::CallTarget: case ExecOp::AddK: case ExecOp::ListPush:
            return kOwning;
        default: return kUnwritten;
        }
    }

    // Which registers a call must release when it returns, and which it only clears.
    void sort_registers() {
        std::vector<uint8_t> kind(n, kUnwritten);
        for (uint64_t r = 1; r <= f.param_count && r < n; r++) kind[r] = kOwning;
        for (const ExecInstr& x : out.code) {
            DestKind k = dest_kind(x.op);
            if (x.d < n && k > kind[x.d]) kind[x.d] = k;
        }
        for (uint32_t r = 1; r < n; r++) {
            if (kind[r] == kOwning) out.owning.push_back(r);
            if (kind[r] == kPlain) out.plain.push_back(r);
        }
    }

    // Each return clears only the registers some way to it may have written: a call
    // that returns early (the base case of a recursion) leaves the rest of its window
    // untouched, so it has nothing more to clear. The sets come from a forward pass
    // over the code to a fixed point; a very large function keeps the whole lists.
    void clears_per_return() {
        size_t count = out.code.size();
        size_t words = (n + 63) / 64;
        if (count * words > (size_t{1} << 20)) return;
        std::vector<uint64_t> in_set(count * words), written(count * words);
        auto set_of = [&](std::vector<uint64_t>& v, size_t pc) { return v.data() + pc * words; };
        std::vector<bool> seen(count);
        std::vector<uint32_t> work;
        // The parameters are written before the first instruction.
        for (uint64_t r = 1; r <= f.param_count && r < n; r++) set_of(in_set, 0)[r / 64] |= uint64_t{1} << (r % 64);
        seen[0] = true;
        work.push_back(0);
        while (!work.empty()) {
            uint32_t pc = work.back();
            work.pop_back();
            const ExecInstr& x = out.code[pc];
            uint64_t* out_set = set_of(written, pc);
            const uint64_t* from = set_of(in_set, pc);
            for (size_t w = 0; w < words; w++) out_set[w] = from[w];
            if (dest_kind(x.op) != kUnwritten && x.d < n) out_set[x.d / 64] |= uint64_t{1} << (x.d % 64);
            uint32_t next[2];
            int next_count = 0;
            bool compare_jump = x.op == ExecOp::Branch || (x.op >= ExecOp::JumpEq && x.op <= ExecOp::JumpGe) ||
                                (x.op >= ExecOp::JumpEqK && x.op <= ExecOp::JumpGeK);
            if (x.op == ExecOp::Jump) next[next_count++] = x.d;
            else if (compare_jump) next[next_count++] = x.d, next[next_count++] = x.e;
            else if (x.op != ExecOp::Return && x.op != ExecOp::ReturnMove) next[next_count++] = pc + 1;
            for (int k = 0; k < next_count; k++) {
                uint32_t to = next[k];
                if (to >= count) continue;
                uint64_t* into = set_of(in_set, to);
                bool grew = !seen[to];
                for (size_t w = 0; w < words; w++) {
                    uint64_t merged = into[w] | out_set[w];
                    grew = grew || merged != into[w];
                    into[w] = merged;
                }
                seen[to] = true;
                if (grew) work.push_back(to);
            }
        }
        auto has = [&](const uint64_t* set, uint32_t r) { return (set[r / 64] >> (r % 64)) & 1; };
        for (size_t pc = 0; pc < count; pc++) {
            ExecInstr& x = out.code[pc];
            if (x.op != ExecOp::Return && x.op != ExecOp::ReturnMove) continue;
            const uint64_t* may = set_of(in_set, pc);
            x.e = static_cast<uint32_t>(out.clears.size());
            for (uint32_t r : out.owning)
                if (has(may, r)) out.clears.push_back(r);
            x.b = static_cast<uint32_t>(out.clears.size()) - x.e;
            for (uint32_t r : out.plain)
                if (has(may, r)) out.clears.push_back(r);
            x.n = static_cast<uint32_t>(out.clears.size()) - x.e - x.b;
        }
        out.clears_per_return = true;
    }

    // Emits the block's way out; true when that is a jump whose targets are still
    // block numbers.
    bool terminator(const IrBlock& b, size_t bi, uint32_t block_start) {
        const IrTerminator& t = b.term;
        switch (t.kind) {
        case IrTerminator::Jump: {
            if (t.next_block == bi + 1 && bi + 1 < f.blocks.size()) return false;  // falls through
            uint32_t to = t.next_block < f.blocks.size() ? static_cast<uint32_t>(t.next_block) : UINT32_MAX;
            out.code.push_back({ExecOp::Jump, 0, to});
            return true;
        }
        case IrTerminator::Branch: {
            // The first case that matches either truth, else the default.
            uint64_t when_true = t.default_block, when_false = t.default_block;
            bool seen_true = false, seen_false = false;
            for (const IrCase& c : t.cases) {
                if (c.when && !seen_true) when_true = c.next_block, seen_true = true;
                if (!c.when && !seen_false) when_false = c.next_block, seen_false = true;
            }
            auto block = [&](uint64_t k) {
                return k < f.blocks.size() ? static_cast<uint32_t>(k) : UINT32_MAX;
            };
            ExecInstr x{ExecOp::Branch, 0, block(when_true), slot(t.cond), 0, block(when_false)};
            // A compare whose result only this branch reads decides it directly.
            if (is_register(t.cond) && out.code.size() > block_start && is_compare(out.code.back()) &&
                out.code.back().d == t.cond.reg && is_temp(t.cond.reg) && reads[t.cond.reg] == 1) {
                ExecInstr cmp = out.code.back();
                out.code.pop_back();
                x.op = static_cast<ExecOp>(static_cast<uint8_t>(ExecOp::JumpEq) +
                                           (static_cast<uint8_t>(cmp.op) - static_cast<uint8_t>(ExecOp::Eq)));
                x.a = cmp.a;
                x.b = cmp.b;
            }
            out.code.push_back(x);
            return true;
        }
        default: out.code.push_back({ExecOp::Return}); return false;
        }
    }
};

}  // namespace

ExecFunction build_exec_function(Interpreter& in, const IrFunction& f) {
    Builder b(in, f);
    b.build();
    return std::move(b.out);
}

}  // namespace lang
