/*
 * Turns the text of an identifier into a keyword token or, when no form matches, an Ident token.
 * One source table lists the spellings of each keyword in many languages; at compile time it is
 * packed into a block of text with offsets and sorted into an index by byte length. A lookup takes
 * the index range for its own length, compares the packed texts there and copies the kind and
 * value of the match. The packed forms and the index both use positions in the source table, so
 * the two must be built from the same table in the same order.
 */
#include "lang/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lang {

namespace {

using K = TokenKind;

// Forms with an underscore stand for a space or hyphen of the language, so that each
// form is a single identifier.
constexpr KeywordForm kForms[] = {
    // Bind
    {"bind", K::Bind}, {"令", K::Bind}, {"维符", K::Bind},
    {"バ", K::Bind}, {"束縛", K::Bind}, {"묶", K::Bind},
    {"바인드", K::Bind}, {"связать", K::Bind}, {"ผูก", K::Bind},
    {"बाँधो", K::Bind}, {"ربط", K::Bind}, {"پیوند", K::Bind},
    {"باندھو", K::Bind}, {"קשר", K::Bind}, {"enlazar", K::Bind},
    {"ligar", K::Bind}, {"lier", K::Bind}, {"binden", K::Bind},
    // Do
    {"do", K::Do}, {"执", K::Do}, {"執", K::Do}, {"実行", K::Do},
    {"실행", K::Do}, {"сделать", K::Do}, {"ทำ", K::Do},
    {"करो", K::Do}, {"افعل", K::Do}, {"انجام", K::Do},
    {"کرو", K::Do}, {"בצע", K::Do}, {"hacer", K::Do},
    {"fazer", K::Do}, {"faire", K::Do}, {"machen", K::Do},
    // Fn
    {"fn", K::Fn}, {"函", K::Fn}, {"関", K::Fn}, {"関数", K::Fn},
    {"함수", K::Fn}, {"функция", K::Fn}, {"ฟังก์ชัน", K::Fn},
    {"دالة", K::Fn}, {"تابع", K::Fn}, {"تفاعل", K::Fn},
    {"פונקציה", K::Fn}, {"fonction", K::Fn}, {"func", K::Fn},
    {"funktion", K::Fn},
    // Mod
    {"mod", K::Mod}, {"核", K::Mod}, {"模", K::Mod},
    {"モジュール", K::Mod}, {"모듈", K::Mod}, {"модуль", K::Mod},
    {"โมดูล", K::Mod}, {"وحدة", K::Mod}, {"ماژول", K::Mod},
    {"ماڈیول", K::Mod}, {"מודול", K::Mod}, {"module", K::Mod},
    {"modul", K::Mod},
    // Type
    {"type", K::Type}, {"符", K::Type}, {"型", K::Type},
    {"타입", K::Type}, {"тип", K::Type}, {"ชนิด", K::Type},
    {"نوع", K::Type}, {"قسم", K::Type}, {"סוג", K::Type},
    {"typ", K::Type},
    // Use
    {"use", K::Use}, {"载", K::Use}, {"引", K::Use}, {"使う", K::Use},
    {"사용", K::Use}, {"использовать", K::Use}, {"ใช้", K::Use},
    {"นำเข้า", K::Use}, {"استخدم", K::Use}, {"استفاده", K::Use},
    {"استعمال", K::Use}, {"השתמש", K::Use}, {"importar", K::Use},
    {"utiliser", K::Use}, {"nutzen", K::Use}, {"verwenden", K::Use},
    // If
    {"if", K::If}, {"若", K::If}, {"如", K::If}, {"もし", K::If},
    {"만약", K::If}, {"조건", K::If}, {"если", K::If}, {"ถ้า", K::If},
    {"अगर", K::If}, {"إذا", K::If}, {"اگر", K::If}, {"אם", K::If},
    {"si", K::If}, {"se", K::If}, {"wenn", K::If},
    // Else
    {"else", K::Else}, {"否", K::Else}, {"否则", K::Else},
    {"他", K::Else}, {"아니면", K::Else}, {"иначе", K::Else},
    {"มิฉะนั้น", K::Else}, {"नहींतो", K::Else}, {"وإلا", K::Else},
    {"وگرنه", K::Else}, {"ورنہ", K::Else}, {"אחרת", K::Else},
    {"sino", K::Else}, {"senão", K::Else}, {"sinon", K::Else},
    {"sonst", K::Else},
    // While
    {"while", K::While}, {"循", K::While}, {"当", K::While},
    {"間", K::While}, {"一方", K::While}, {"동안", K::While},
    {"반복", K::While}, {"пока", K::While}, {"ขณะที่", K::While},
    {"जबकि", K::While}, {"بينما", K::While}, {"هنگامی", K::While},
    {"جب_تک", K::While}, {"כל_עוד", K::While}, {"mientras", K::While},
    {"enquanto", K::While}, {"tantque", K::While}, {"tant_que", K::While},
    {"solange", K::While},
    // For
    {"for", K::For}, {"历", K::For}, {"繰", K::For}, {"ために", K::For},
    {"위해", K::For}, {"для", K::For}, {"สำหรับ", K::For},
    {"केलिए", K::For}, {"لأجل", K::For}, {"برای", K::For},
    {"کے_لیے", K::For}, {"עבור", K::For}, {"para", K::For},
    {"pour", K::For}, {"für", K::For},
    // In
    {"in", K::In}, {"于", K::In}, {"の中", K::In}, {"안에", K::In},
    {"в", K::In}, {"ใน", K::In}, {"في", K::In}, {"در", K::In},
    {"میں", K::In}, {"בתוך", K::In}, {"dans", K::In},
    // Match
    {"match", K::Match}, {"配", K::Match}, {"一致", K::Match},
    {"매치", K::Match}, {"сопоставить", K::Match}, {"จับคู่", K::Match},
    {"طابق", K::Match}, {"تطبیق", K::Match}, {"مطابقت", K::Match},
    {"התאמה", K::Match}, {"correspondre", K::Match},
    {"abgleichen", K::Match},
    // Return
    {"return", K::Return}, {"归", K::Return}, {"戻る", K::Return},
    {"帰る", K::Return}, {"반환", K::Return}, {"귀환", K::Return},
    {"вернуть", K::Return}, {"คืน", K::Return}, {"वापस", K::Return},
    {"أعد", K::Return}, {"بازگشت", K::Return}, {"واپس", K::Return},
    {"החזר", K::Return}, {"retornar", K::Return}, {"retourner", K::Return},
    {"zurück", K::Return},
    // Own
    {"own", K::Own}, {"独", K::Own}, {"拥有", K::Own}, {"所有", K::Own},
    {"소유", K::Own}, {"владеть", K::Own}, {"เป็นเจ้าของ", K::Own},
    {"امتلك", K::Own}, {"مالک", K::Own}, {"בעל", K::Own},
    {"posséder", K::Own}, {"besitzen", K::Own},
    // Lend
    {"lend", K::Lend}, {"借", K::Lend}, {"貸す", K::Lend},
    {"빌려", K::Lend}, {"одолжить", K::Lend}, {"ให้ยืม", K::Lend},
    {"أقرض", K::Lend}, {"قرض", K::Lend}, {"ادھار", K::Lend},
    {"השאלה", K::Lend}, {"prêter", K::Lend}, {"leihen", K::Lend},
    // Share
    {"share", K::Share}, {"共", K::Share}, {"共享", K::Share},
    {"共有", K::Share}, {"공유", K::Share}, {"делиться", K::Share},
    {"แบ่งปัน", K::Share}, {"شارك", K::Share}, {"اشتراک", K::Share},
    {"شراکت", K::Share}, {"שתף", K::Share}, {"partager", K::Share},
    {"teilen", K::Share},
    // Move
    {"move", K::Move}, {"移", K::Move}, {"移动", K::Move},
    {"移動", K::Move}, {"이동", K::Move}, {"переместить", K::Move},
    {"ย้าย", K::Move}, {"انقل", K::Move}, {"انتقال", K::Move},
    {"منتقل", K::Move}, {"הזז", K::Move}, {"déplacer", K::Move},
    {"bewegen", K::Move},
    // Copy
    {"copy", K::Copy}, {"复", K::Copy}, {"复制", K::Copy},
    {"複製", K::Copy}, {"복사", K::Copy}, {"копировать", K::Copy},
    {"คัดลอก", K::Copy}, {"انسخ", K::Copy}, {"کپی", K::Copy},
    {"نقل", K::Copy}, {"העתק", K::Copy}, {"copier", K::Copy},
    {"kopieren", K::Copy},
    // Async
    {"async", K::Async}, {"异", K::Async}, {"异步", K::Async},
    {"非同期", K::Async}, {"비동기", K::Async}, {"асинхронно", K::Async},
    {"ไม่พร้อมกัน", K::Async}, {"غير_متزامن", K::Async},
    {"ناهمگام", K::Async}, {"غیر_ہمزمان", K::Async},
    {"אסינכרוני", K::Async}, {"asynchrone", K::Async},
    {"asynchron", K::Async},
    // Wait
    {"wait", K::Wait}, {"待", K::Wait}, {"等待", K::Wait},
    {"待つ", K::Wait}, {"기다려", K::Wait}, {"ждать", K::Wait},
    {"รอ", K::Wait}, {"انتظر", K::Wait}, {"انتظار", K::Wait},
    {"המתן", K::Wait}, {"attendre", K::Wait}, {"warten", K::Wait},
    // Asm
    {"asm", K::Asm},
    // Post
    {"post", K::Post}, {"出", K::Post}, {"发布", K::Post},
    {"投稿", K::Post}, {"게시", K::Post}, {"опубликовать", K::Post},
    {"ส่ง", K::Post}, {"انشر", K::Post}, {"ارسال", K::Post},
    {"شائع", K::Post}, {"פרסם", K::Post}, {"publier", K::Post},
    {"veröffentlichen", K::Post},
    // Give
    {"give", K::Give}, {"给", K::Give}, {"予", K::Give},
    {"渡す", K::Give}, {"전달", K::Give}, {"дать", K::Give},
    {"ให้", K::Give}, {"أعط", K::Give}, {"بده", K::Give},
    {"دو", K::Give}, {"תן", K::Give}, {"donner", K::Give},
    {"geben", K::Give},
    // Fit
    {"fit", K::Fit}, {"适合", K::Fit}, {"適合", K::Fit}, {"적합", K::Fit},
    {"подходит", K::Fit}, {"เหมาะสม", K::Fit}, {"يلائم", K::Fit},
    {"تناسب", K::Fit}, {"موزوں", K::Fit}, {"מתאים", K::Fit},
    {"convenir", K::Fit}, {"passen", K::Fit},
    // Form
    {"form", K::Form}, {"形", K::Form}, {"形式", K::Form},
    {"構造", K::Form}, {"구조", K::Form}, {"форма", K::Form},
    {"โครงสร้าง", K::Form}, {"شكل", K::Form}, {"ساختار", K::Form},
    {"شکل", K::Form}, {"צורה", K::Form}, {"forme", K::Form},
    // Choose
    {"choose", K::Choose}, {"选", K::Choose}, {"选择", K::Choose},
    {"選択", K::Choose}, {"선택", K::Choose}, {"выбрать", K::Choose},
    {"เลือกแบบ", K::Choose}, {"اختر", K::Choose}, {"انتخاب", K::Choose},
    {"چنو", K::Choose}, {"בחר", K::Choose}, {"choisir", K::Choose},
    {"wählen", K::Choose},
    // Can
    {"can", K::Can}, {"能", K::Can}, {"できる", K::Can}, {"가능", K::Can},
    {"может", K::Can}, {"สามารถ", K::Can}, {"يمكن", K::Can},
    {"امکان", K::Can}, {"قابل", K::Can}, {"יכול", K::Can},
    {"peut", K::Can}, {"kann", K::Can},
    // Change
    {"change", K::Change}, {"变", K::Change}, {"改变", K::Change},
    {"変える", K::Change}, {"변경", K::Change}, {"изменить", K::Change},
    {"เปลี่ยนแปลง", K::Change}, {"غيّر", K::Change}, {"تغییر", K::Change},
    {"تبدیل", K::Change}, {"שנה", K::Change}, {"changer", K::Change},
    {"ändern", K::Change},
    // Stop
    {"stop", K::Stop}, {"止", K::Stop}, {"停止", K::Stop},
    {"停め", K::Stop}, {"止まれ", K::Stop}, {"멈춤", K::Stop},
    {"стоп", K::Stop}, {"หยุด", K::Stop}, {"توقف", K::Stop},
    {"رکو", K::Stop}, {"עצור", K::Stop}, {"arrêter", K::Stop},
    {"stoppen", K::Stop},
    // Again
    {"again", K::Again}, {"继续", K::Again}, {"継続", K::Again},
    {"계속", K::Again}, {"снова", K::Again}, {"ทำอีก", K::Again},
    {"مرة_أخرى", K::Again}, {"دوباره", K::Again}, {"دوبارہ", K::Again},
    {"שוב", K::Again}, {"encore", K::Again}, {"wieder", K::Again},
    // Try
    {"try", K::Try}, {"试", K::Try}, {"尝试", K::Try}, {"試す", K::Try},
    {"시도", K::Try}, {"пробовать", K::Try}, {"ลอง", K::Try},
    {"حاول", K::Try}, {"تلاش", K::Try}, {"کوشش", K::Try},
    {"נסה", K::Try}, {"essayer", K::Try}, {"versuchen", K::Try},
    // Sure
    {"sure", K::Sure}, {"确", K::Sure}, {"确定", K::Sure},
    {"確か", K::Sure}, {"확실", K::Sure}, {"уверен", K::Sure},
    {"แน่นอน", K::Sure}, {"متأكد", K::Sure}, {"مطمئن", K::Sure},
    {"یقینی", K::Sure}, {"בטוח", K::Sure}, {"sûr", K::Sure},
    {"sicher", K::Sure},
    // Maybe
    {"maybe", K::Maybe}, {"或", K::Maybe}, {"可能", K::Maybe},
    {"多分", K::Maybe}, {"아마도", K::Maybe}, {"возможно", K::Maybe},
    {"อาจจะ", K::Maybe}, {"ربما", K::Maybe}, {"شاید", K::Maybe},
    {"אולי", K::Maybe}, {"peut_être", K::Maybe}, {"vielleicht", K::Maybe},
    // Pure
    {"pure", K::Pure}, {"纯", K::Pure}, {"純粋", K::Pure},
    {"순수", K::Pure}, {"чистый", K::Pure}, {"บริสุทธิ์", K::Pure},
    {"نقي", K::Pure}, {"خالص", K::Pure}, {"טהור", K::Pure},
    {"pur", K::Pure}, {"rein", K::Pure},
    // Spawn
    {"spawn", K::Spawn}, {"启", K::Spawn}, {"生成", K::Spawn},
    {"起動", K::Spawn}, {"생성", K::Spawn}, {"создать", K::Spawn},
    {"สร้าง", K::Spawn}, {"أنشئ", K::Spawn}, {"ایجاد", K::Spawn},
    {"پیدا", K::Spawn}, {"צור", K::Spawn}, {"engendrer", K::Spawn},
    {"erzeugen", K::Spawn},
    // Ok
    {"ok", K::Ok}, {"好", K::Ok}, {"可", K::Ok}, {"良い", K::Ok},
    {"좋아", K::Ok}, {"хорошо", K::Ok}, {"ตกลง", K::Ok},
    {"تمام", K::Ok}, {"تایید", K::Ok}, {"ٹھیک", K::Ok},
    {"בסדר", K::Ok}, {"bon", K::Ok}, {"gut", K::Ok},
    // Bad
    {"bad", K::Bad}, {"坏", K::Bad}, {"误", K::Bad}, {"悪い", K::Bad},
    {"나쁨", K::Bad}, {"плохо", K::Bad}, {"ผิดพลาด", K::Bad},
    {"سيء", K::Bad}, {"برا", K::Bad}, {"רע", K::Bad},
    {"mauvais", K::Bad}, {"schlecht", K::Bad},
    // None
    {"none", K::None}, {"无", K::None}, {"なし", K::None},
    {"없음", K::None}, {"ничего", K::None}, {"ไม่มี", K::None},
    {"لا_شيء", K::None}, {"هیچ", K::None}, {"کچھ_نہیں", K::None},
    {"כלום", K::None}, {"rien", K::None}, {"nichts", K::None},
    // As
    {"as", K::As}, {"为", K::As}, {"として", K::As}, {"로서", K::As},
    {"как", K::As}, {"เป็น", K::As}, {"بصفة", K::As},
    {"به_عنوان", K::As}, {"بطور", K::As}, {"בתור", K::As},
    {"comme", K::As}, {"als", K::As},
    // Where
    {"where", K::Where}, {"条件", K::Where}, {"但し", K::Where},
    {"단", K::Where}, {"где", K::Where}, {"โดยที่", K::Where},
    {"حيث", K::Where}, {"جایی_که", K::Where}, {"جہاں", K::Where},
    {"היכן", K::Where}, {"où", K::Where}, {"wobei", K::Where},
    // Bool, value true
    {"true", K::Bool, true}, {"真", K::Bool, true}, {"참", K::Bool, true},
    {"истина", K::Bool, true}, {"จริง", K::Bool, true},
    {"सत्य", K::Bool, true}, {"صحيح", K::Bool, true},
    {"درست", K::Bool, true}, {"سچ", K::Bool, true}, {"אמת", K::Bool, true},
    {"verdadero", K::Bool, true}, {"verdadeiro", K::Bool, true},
    {"vrai", K::Bool, true}, {"wahr", K::Bool, true},
    // Bool, value false
    {"false", K::Bool, false}, {"假", K::Bool, false}, {"偽", K::Bool, false},
    {"거짓", K::Bool, false}, {"ложь", K::Bool, false},
    {"เท็จ", K::Bool, false}, {"असत्य", K::Bool, false},
    {"خطأ", K::Bool, false}, {"نادرست", K::Bool, false},
    {"جھوٹ", K::Bool, false}, {"שקר", K::Bool, false},
    {"falso", K::Bool, false}, {"faux", K::Bool, false},
    {"falsch", K::Bool, false},
};

// Counted from the table, so adding or removing a form resizes the arrays below by itself.
constexpr size_t kFormCount = std::size(kForms);
// The longest form in bytes, not characters: a Thai letter or vowel sign takes 3 bytes in UTF-8,
// so the 11 code points of the Thai form of own make 33. This number is kept by hand. A longer
// form added to the table without raising it would still compile and be packed, but keyword_lookup
// would turn it away by its length and give an Ident.
constexpr size_t kMaxFormBytes = 33;

// What runs reads the forms from one block of text with small offsets into it:
// kForms itself is only read while compiling, so its 544 text pointers are never
// relocated at start-up.
struct PackedForm {
    // Where the text starts in FormPool::bytes. Sixteen bits are enough only while the whole pool
    // stays within 65535 bytes, which the static_assert after kPool checks.
    uint16_t offset;
    // Length in bytes. It is needed because the texts lie back to back with no terminator between
    // them.
    uint8_t length;
    TokenKind kind;
    // Carries meaning for Bool forms, where it tells the spellings of true from those of false;
    // both share one TokenKind.
    bool value;
};

// The exact size of all the texts together. It is constexpr because it serves as an array length
// in FormPool, so the pool has no slack and build_pool must write just this many bytes.
constexpr size_t pool_bytes() {
    size_t n = 0;
    for (const KeywordForm& f : kForms) n += f.text.size();
    return n;
}

// The texts in table order and, at the same positions, their descriptions: forms[i] belongs to
// kForms[i]. LengthIndex and keyword_forms rely on that shared numbering.
struct FormPool {
    std::array<char, pool_bytes()> bytes{};
    std::array<PackedForm, kFormCount> forms{};
};

// Appends each text to the pool and notes where it began. The first entries show the layout:
// "bind" gets offset 0 and length 4, the next form, one character of 3 bytes, gets offset 4, and
// the third, two such characters, gets offset 7 and length 6.
constexpr FormPool build_pool() {
    FormPool pool;
    size_t at = 0;
    for (size_t i = 0; i < kFormCount; i++) {
        const KeywordForm& f = kForms[i];
        // The offset is taken before the bytes are copied, while at still points to the start of
        // this form. The casts would cut off a value that is too large without a word from the
        // compiler, hence the limits on pool size and form length.
        pool.forms[i] = {static_cast<uint16_t>(at), static_cast<uint8_t>(f.text.size()), f.kind, f.value};
        for (char c : f.text) pool.bytes[at++] = c;
    }
    return pool;
}

constexpr FormPool kPool = build_pool();
// Guards the 16-bit offsets. As no form is empty, there are never more forms than bytes, so this
// also keeps the form numbers in LengthIndex within 16 bits.
static_assert(pool_bytes() <= UINT16_MAX);

// A view into kPool, valid for the whole run. It is not null-terminated: the byte after it is the
// first byte of the next form, so it must not be handed on as a C string.
std::string_view form_text(size_t i) {
    const PackedForm& f = kPool.forms[i];
    return {kPool.bytes.data() + f.offset, f.length};
}

// The forms ordered by byte length, with the start of each length's run, so a lookup
// compares only against forms of the identifier's own length.
struct LengthIndex {
    // Form numbers, sorted by length and then by table position. It begins with 18 and 34, "do"
    // and "fn", the first two forms of 2 bytes.
    std::array<uint16_t, kFormCount> order{};
    // The forms of length n are order[start[n]] up to, but not including, order[start[n + 1]]. The
    // longest length needs an end too, so there are entries for 0 to kMaxFormBytes + 1, which
    // makes kMaxFormBytes + 2 of them.
    std::array<uint16_t, kMaxFormBytes + 2> start{};
};

// Sorts the form numbers rather than the forms, so the table positions stay usable for kPool. It
// reads kForms directly, which is fine as it runs at compile time only.
constexpr LengthIndex build_length_index() {
    LengthIndex ix;
    for (size_t i = 0; i < kFormCount; i++) ix.order[i] = static_cast<uint16_t>(i);
    std::sort(ix.order.begin(), ix.order.end(), [](uint16_t a, uint16_t b) {
        size_t la = kForms[a].text.size(), lb = kForms[b].text.size();
        // std::sort does not keep equal elements in order, so the position decides between forms
        // of the same length. That makes the result fixed, and if a text were listed twice, the
        // entry higher in the table would win.
        return la != lb ? la < lb : a < b;
    });
    // k is not reset between lengths: the order is ascending, so the first form of at least len
    // bytes can only lie further on, and one pass over the forms fills the whole of start.
    size_t k = 0;
    for (size_t len = 0; len <= kMaxFormBytes + 1; len++) {
        while (k < kFormCount && kForms[ix.order[k]].text.size() < len) k++;
        // A length that no form has gets the same start as the next one, which makes its run
        // empty. No form has 0 or 1 bytes, so start[0], start[1] and start[2] are all 0, and the
        // last entry, start[34], equals kFormCount.
        ix.start[len] = static_cast<uint16_t>(k);
    }
    return ix;
}

constexpr LengthIndex kByLength = build_length_index();

}  // namespace

// Compares bytes exactly, with no folding of case and no Unicode normalization: "if" is a keyword,
// "If" is an identifier, and so is a form whose accents are encoded differently than in the table.
// Every spelling of a keyword gives the same kind, and the spelling itself is not kept in the
// token.
Token keyword_lookup(std::string_view text) {
    Token t;
    // Needed before start is read: a text of 34 bytes would ask for start[35], one past the end.
    // Longer texts cannot match a form anyway and go straight to Ident.
    if (text.size() <= kMaxFormBytes) {
        // For "fn" the run begins at start[2], which is 0; "do" is compared first and differs,
        // then "fn" matches and gives K::Fn. Empty text has an empty run and ends up as an Ident
        // with empty text.
        for (size_t i = kByLength.start[text.size()]; i < kByLength.start[text.size() + 1]; i++) {
            size_t form = kByLength.order[i];
            if (form_text(form) == text) {
                t.kind = kPool.forms[form].kind;
                // Copied for every keyword to spare a test of the kind; a reader should look at it
                // only when the kind is Bool.
                t.boolean = kPool.forms[form].value;
                return t;
            }
        }
    }
    // Only an identifier carries its text, as a copy, so the token does not depend on the source
    // buffer staying alive.
    t.kind = TokenKind::Ident;
    t.text = std::string(text);
    return t;
}

// All forms in table order, so those of one keyword stand together. The array is built on the
// first call, which the language makes happen once even with several threads, and the span stays
// valid until the program's static objects are destroyed.
std::span<const KeywordForm> keyword_forms() {
    static const std::array<KeywordForm, kFormCount> forms = [] {
        std::array<KeywordForm, kFormCount> out{};
        // Rebuilt from the pool instead of returning kForms, because using that table at run time
        // would bring its text pointers into the program after all.
        for (size_t i = 0; i < kFormCount; i++) out[i] = {form_text(i), kPool.forms[i].kind, kPool.forms[i].value};
        return out;
    }();
    return forms;
}

}  // namespace lang
