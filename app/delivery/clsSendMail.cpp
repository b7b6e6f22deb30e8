/*
 * Holds the mail client's settings and checks them as they are assigned. The typed accessors and
 * the access by name both go through one property table, whose row converts or checks the value,
 * stores it and writes it to the settings store when persistence is on. Checks of addresses,
 * hosts, the port and attachments put their message into ErrorList, and a later assignment that
 * passes takes it out again. Lists are split and joined with the current delimiter, so that has to
 * be assigned before them. The constructor binds the socket, loads stored values and builds the
 * message tables.
 */
#include "app/delivery/clsSendMail.h"

#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailComposition.h"
#include "app/delivery/MailEncoding.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/registry/AppSettings.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <variant>

using platform::core::Variant;

namespace {

constexpr const char* kApplication = "SmtpPost";
constexpr const char* kSection = "Settings";

const std::string kTopLevelDomainList = "AERO BIZ COM COOP EDU GOV INFO INT MIL MUSEUM NAME NET ORG PRO AC "
                                        "AD AE AF AG AI AL AM AN AO AQ AR AS AT "
                                        "AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BV BW BY BZ "
                                        "CA CC CD CF CG CH CI CK CL CM CN CO CR CU "
                                        "CV CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO "
                                        "FR GA GD GE GF GG GH GI GL GM GN GP GQ GR "
                                        "GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE "
                                        "JM JO JP KE KG KH KI KM KN KP KR KW KY KZ "
                                        "LA LB LC LI LK LR LS LT LU LV LY MA MC MD MG MH MK ML MM MN MO MP "
                                        "MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF "
                                        "NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW "
                                        "PY QA RE RO RU RW SA SB SC SD SE SG SH SI "
                                        "SJ SK SL SM SN SO SR ST SV SY SZ TC TD TF TG TH TJ TK TM TN TO TP "
                                        "TR TT TV TW TZ UA UG UK UM US UY UZ VA VC "
                                        "VE VG VI VN VU WF WS YE YT YU ZA ZM ZW";

// Changes only a to z, whatever the locale, so the bytes of a UTF-8 character stay intact.
std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Case is ignored for the letters a to z only; an umlaut in the other case counts as different.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && upper(std::string(a)) == upper(std::string(b));
}

// An empty text gives no parts, and an empty delimiter gives the whole text as one. Empty parts
// are kept: "a;;b" gives three, and "a;" gives two.
std::vector<std::string> split(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    if (delimiter.empty())
        return { text };
    size_t start = 0;
    for (size_t at; (at = text.find(delimiter, start)) != std::string::npos; start = at + delimiter.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The reverse of split. With an empty delimiter the entries run together and cannot be separated
// again.
std::string join(const std::vector<std::string>& parts, const std::string& delimiter)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? delimiter : std::string()) + parts[i];
    return text;
}

// An entry of an address list: surrounding spaces go, and so does every
// control character, so that none reaches a command or a header.
std::string cleanEntry(const std::string& entry)
{
    return MailEncoding::DropControlCharacters(MailEncoding::TrimSpaces(entry));
}

std::vector<std::string> cleanList(const std::string& text, const std::string& delimiter)
{
    // Split first and cleaned afterwards, so that a control character used as the delimiter still
    // separates. Entries that end up empty stay in the list, and the positions of the others do
    // not shift.
    std::vector<std::string> list = split(text, delimiter);
    for (std::string& entry : list)
        entry = cleanEntry(entry);
    return list;
}

int32_t absolute(int32_t value)
{
    // The smallest 32-bit number has no positive counterpart and negating it would overflow, so
    // the largest stands in for it.
    return value == INT32_MIN ? INT32_MAX : (value < 0 ? -value : value);
}

std::string flagText(bool value)
{
    // The Basic form of a flag, which storedNumber reads back as a number.
    return value ? "-1" : "0";
}

// A stored text read at creation, without a range check: a number, or a
// flag ("-1", "0", "True", "False"); nothing when it is neither.
std::optional<double> storedNumber(const std::string& text)
{
    // The words are tried before the number parser, which then only has to deal with digits; True
    // becomes -1, so it also counts as set when tested against 0.
    if (sameText(MailEncoding::TrimSpaces(text), "True"))
        return -1;
    if (sameText(MailEncoding::TrimSpaces(text), "False"))
        return 0;
    return platform::core::parseLocaleNumber(text);
}

} // namespace

// The property table: each property's field, its assignment's check and
// its persisted key. Every assignment, typed or by name, runs through it;
// after the check the value in effect is written under the key.
struct clsSendMail::PropertyRowSpec {
    using Field = std::variant<bool clsSendMail::*, int32_t clsSendMail::*, std::string clsSendMail::*,
        std::vector<std::string> clsSendMail::*>;
    // The assignment of a value that passed the type conversion; null: the
    // value is stored as it is.
    using Check = std::function<void(clsSendMail&, const Variant&)>;

    // Compared without regard to case. The accessor macros look up their own name here and use the
    // row without a test for null, so a row may be renamed or removed only together with its
    // accessor.
    const char* name;
    // A pointer to a member, not to a value: one table serves all clients, and the client is
    // supplied at each call.
    Field field;
    // Persisted key, or null.
    const char* key;
    Check check;

    static const std::vector<PropertyRowSpec>& rows();
    static const PropertyRowSpec* find(std::string_view name)
    {
        for (const PropertyRowSpec& row : rows())
            if (sameText(row.name, name))
                return &row;
        return nullptr;
    }

    Variant get(const clsSendMail& mail) const
    {
        return std::visit(
            [&](auto member) -> Variant {
                const auto& value = mail.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                // A list is joined with the delimiter of the moment, not the one it was split
                // with: "a;b" reads as "a,b" once the delimiter has become a comma.
                if constexpr (std::is_same_v<T, std::vector<std::string>>)
                    return Variant(join(value, mail.Delimiter_));
                else
                    return Variant(value);
            },
            field);
    }

    // Unlike get, this gives text for each type, in the form that load reads back: flags as "-1"
    // or "0", numbers in decimal.
    std::string storedText(const clsSendMail& mail) const
    {
        return std::visit(
            [&](auto member) -> std::string {
                const auto& value = mail.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    return flagText(value);
                else if constexpr (std::is_same_v<T, int32_t>)
                    return std::to_string(value);
                else if constexpr (std::is_same_v<T, std::string>)
                    return value;
                else
                    return join(value, mail.Delimiter_);
            },
            field);
    }

    void let(clsSendMail& mail, const Variant& value) const
    {
        // A check stores the value itself, and may just as well keep the old one.
        if (check) {
            check(mail, value);
        } else {
            std::visit(
                [&](auto member) {
                    auto& target = mail.*member;
                    using T = std::remove_cvref_t<decltype(target)>;
                    // A list field has no branch here and would silently stay unchanged, so a row
                    // with a list needs a check.
                    if constexpr (std::is_same_v<T, bool>)
                        target = platform::core::CBool(value);
                    else if constexpr (std::is_same_v<T, int32_t>)
                        target = platform::core::CLng(value);
                    else if constexpr (std::is_same_v<T, std::string>)
                        target = platform::core::CStr(value);
                },
                field);
        }
        // The text comes from the field and not from the assigned value: a ConnectRetry of 50 is
        // refused, and the number still in effect is written again.
        if (key)
            mail.WriteMailSetting(key, storedText(mail));
    }

    // The stored text as the field's value at creation, unchecked; a text
    // that is no number leaves the default.
    void load(clsSendMail& mail, const std::string& text) const
    {
        std::visit(
            [&](auto member) {
                auto& target = mail.*member;
                using T = std::remove_cvref_t<decltype(target)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    target = text;
                } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t>) {
                    const std::optional<double> n = storedNumber(text);
                    // The range is tested before the conversion, because converting a double that
                    // does not fit into 32 bits is undefined. Such a text leaves the default, as
                    // one that is no number does.
                    if (!n || *n < INT32_MIN || *n > INT32_MAX)
                        return;
                    if constexpr (std::is_same_v<T, bool>)
                        target = *n != 0;
                    else
                        target = static_cast<int32_t>(platform::core::roundHalfEven(*n));
                }
            },
            field);
    }
};

namespace {

int32_t longOf(const Variant& v)
{
    return platform::core::CLng(v);
}

std::string textOf(const Variant& v)
{
    return platform::core::CStr(v);
}

} // namespace

const std::vector<clsSendMail::PropertyRowSpec>& clsSendMail::PropertyRowSpec::rows()
{
    using M = clsSendMail;
    // Built at the first call and shared by all clients, which is why the checks capture nothing
    // and get the client as an argument.
    static const std::vector<PropertyRowSpec> table = {
        { "AsHTML", &M::AsHTML_, nullptr, {} },
        { "Attachment", &M::AttachmentPaths, nullptr,
            [](M& m, const Variant& v) { m.SetAttachments(textOf(v)); } },
        { "BccRecipient", &M::BccList, nullptr,
            [](M& m, const Variant& v) {
                // The list is stored before it is checked, so a list with a bad address stays in
                // effect and only the entry in ErrorList tells of it. The Cc and Recipient rows
                // work the same way.
                m.BccList = cleanList(textOf(v), m.Delimiter_);
                m.ValidateAddressList(textOf(v), "Invalid Bcc: Recipient E-mail Address");
            } },
        { "CcDisplayName", &M::CcDisplayNames, nullptr,
            [](M& m, const Variant& v) { m.CcDisplayNames = cleanList(textOf(v), m.Delimiter_); } },
        { "CcRecipient", &M::CcList, nullptr,
            [](M& m, const Variant& v) {
                m.CcList = cleanList(textOf(v), m.Delimiter_);
                m.ValidateAddressList(textOf(v), "Invalid Cc: Recipient E-mail Address");
            } },
        { "ConnectRetry", &M::ConnectRetry_, "ConnectRetry",
            [](M& m, const Variant& v) {
                // A number outside 1 to 20 is dropped without a message: 0 and 21 both leave the
                // old value.
                if (const int32_t n = longOf(v); n >= 1 && n <= 20)
                    m.ConnectRetry_ = n;
            } },
        { "ConnectTimeout", &M::ConnectTimeout_, "ConnectTimeout",
            [](M& m, const Variant& v) {
                if (const int32_t n = longOf(v); n >= 1 && n <= 120)
                    m.ConnectTimeout_ = n;
            } },
        { "ContentBase", &M::ContentBase_, nullptr,
            [](M& m, const Variant& v) { m.ContentBase_ = NormalisedContentBase(textOf(v)); } },
        { "Delimiter", &M::Delimiter_, nullptr,
            [](M& m, const Variant& v) {
                // Only the first character counts, so ", " becomes ",". The test for empty is
                // needed because FirstCharacter reads the first byte unconditionally. An empty
                // delimiter makes each later list a single entry.
                const std::string text = textOf(v);
                m.Delimiter_ = text.empty() ? std::string() : std::string(FirstCharacter(text));
            } },
        { "EmailAddressValidation", &M::EmailAddressValidation_, "EmailValidation", {} },
        { "EncodeType", &M::EncodeType_, "EncodeType", {} },
        { "from", &M::from_, "From",
            [](M& m, const Variant& v) {
                // Here the cleaned address is checked, while the recipient rows check the text as
                // assigned.
                m.from_ = cleanEntry(textOf(v));
                m.ValidateAddressList(m.from_, "Keine Sender E-Mail Adresse angegeben!");
            } },
        { "FromDisplayName", &M::FromDisplayName_, "FromDisplayName",
            [](M& m, const Variant& v) { m.FromDisplayName_ = MailEncoding::TrimSpaces(textOf(v)); } },
        { "MaxRecipients", &M::MaxRecipients_, "MaxRecipients",
            [](M& m, const Variant& v) { m.MaxRecipients_ = absolute(longOf(v)); } },
        { "Message", &M::PreparedBody, nullptr, [](M& m, const Variant& v) { m.SetMessageText(textOf(v)); } },
        { "MessageTimeout", &M::MessageTimeout_, "MessageTimeout",
            [](M& m, const Variant& v) { m.MessageTimeout_ = absolute(longOf(v)); } },
        { "Password", &M::Password_, nullptr, {} },
        { "PersistentSettings", &M::PersistentSettings_, nullptr,
            [](M& m, const Variant& v) {
                // Saved directly below, since WriteMailSetting would write nothing once the flag
                // has been turned off.
                m.PersistentSettings_ = platform::core::CBool(v);
                // Written whichever way it is turned, so that a later
                // instance finds it off.
                platform::registry::SaveSetting(
                    kApplication, kSection, "PersistentSettings", flagText(m.PersistentSettings_));
            } },
        { "Priority", &M::Priority_, nullptr,
            [](M& m, const Variant& v) {
                // Any number is stored, but only 1, 3 and 5 bring a text with them; another number
                // leaves the text as it was.
                m.Priority_ = longOf(v);
                if (m.Priority_ == 1)
                    m.PriorityText = "High";
                else if (m.Priority_ == 3)
                    m.PriorityText = "Normal";
                else if (m.Priority_ == 5)
                    m.PriorityText = "Low";
            } },
        { "Receipt", &M::Receipt_, nullptr, {} },
        { "Recipient", &M::RecipientList, nullptr,
            [](M& m, const Variant& v) {
                m.RecipientList = cleanList(textOf(v), m.Delimiter_);
                m.ValidateAddressList(textOf(v), "Falscher oder fehlender E-Mail Empfänger!");
            } },
        { "RecipientDisplayName", &M::RecipientDisplayNames, nullptr,
            [](M& m, const Variant& v) { m.RecipientDisplayNames = cleanList(textOf(v), m.Delimiter_); } },
        { "ReplyToAddress", &M::ReplyToAddress_, nullptr,
            [](M& m, const Variant& v) { m.ReplyToAddress_ = cleanEntry(textOf(v)); } },
        { "POP3Host", &M::POP3Host_, nullptr,
            [](M& m, const Variant& v) {
                // The two host rows have no key of their own, because CheckHost writes the setting
                // itself, and only for a host it accepts.
                m.CheckHost(textOf(v), m.POP3Host_, "Invalid or Missing POP3 Host Name", "Pop3Host");
            } },
        { "SMTPHost", &M::SMTPHost_, nullptr,
            [](M& m, const Variant& v) {
                m.CheckHost(textOf(v), m.SMTPHost_, "Falscher oder fehlender SMTP Host Name", "RemoteHost");
                // Cleared whether or not CheckHost accepted the host.
                m.HostFromMXQuery = false;
            } },
        { "SMTPHostValidation", &M::SMTPHostValidation_, "SMTPHostValidation",
            [](M& m, const Variant& v) {
                m.SMTPHostValidation_ = longOf(v);
                // Assigns the present host to itself, so that the new validation level is applied
                // to it at once. An empty host is left out, as there is nothing to check. The copy
                // keeps the argument apart from the field that the call overwrites.
                if (!m.SMTPHost_.empty())
                    m.SMTPHost(std::string(m.SMTPHost_));
            } },
        { "SMTPPort", &M::SMTPPort_, "RemotePort",
            [](M& m, const Variant& v) {
                // Unlike the retry count, a port out of range is reported; the old port stays in
                // effect, and the next valid one clears the message.
                if (const int32_t n = longOf(v); n >= 1 && n <= 65535) {
                    m.SMTPPort_ = n;
                    m.RemoveError("Invalid Remote Port");
                } else {
                    m.AddError("Invalid Remote Port");
                }
            } },
        { "Subject", &M::Subject_, nullptr, {} },
        { "UseAuthentication", &M::UseAuthentication_, "UseAuthentication", {} },
        { "UsePopAuthentication", &M::UsePopAuthentication_, "UsePopAuthentication", {} },
        { "UserName", &M::UserName_, "Username", {} },
    };
    return table;
}

clsSendMail::clsSendMail(platform::net::WinsockControl& WinSCK, DeliveryState& state)
    : sckMail(WinSCK)
    , delivery_(state)
{
    sckMail.Bind(&sink_);
    // The flag is read before anything else: while it is off, no other stored value is looked at
    // and the defaults hold.
    const std::optional<double> persistent = storedNumber(ReadMailSetting("PersistentSettings", "0"));
    if (persistent && *persistent != 0) {
        // Each key below is read with the field's present value as its default, so a key that is
        // not stored leaves the field as it is.
        PersistentSettings_ = true;
        // The keys of the table but the hosts' (read below) and the flag's.
        for (const PropertyRowSpec& row : PropertyRowSpec::rows())
            if (row.key)
                row.load(*this, ReadMailSetting(row.key, row.storedText(*this)));
        // Read straight into the fields and not through CheckHost, so that creating a client
        // starts no ping and no name lookup.
        POP3Host_ = ReadMailSetting("Pop3Host", "");
        SMTPHost_ = ReadMailSetting("RemoteHost", "");
    }
    // Values are loaded without their checks, so a stored 0 or -5 can arrive here; it becomes 100.
    if (MaxRecipients_ < 1)
        MaxRecipients_ = 100;
    BuildMessageTables();
}

clsSendMail::~clsSendMail()
{
    // An open connection gets its farewell while the socket is still bound to this client.
    if (sckMail.State() != platform::net::sckClosed)
        SendQuit();
    // Another client may have bound the socket since; its binding must not be removed. If this
    // client is still bound, the socket must let go of the sink before it is destroyed.
    if (sckMail.BoundClient() == &sink_)
        sckMail.Bind(nullptr);
}

// Typed accessors: each reads its field, each assignment runs the table's row.
#define CLSSENDMAIL_PROPERTY(Type, Name, Field)                                                              \
    Type clsSendMail::Name() const                                                                           \
    {                                                                                                        \
        return Field;                                                                                        \
    }                                                                                                        \
    void clsSendMail::Name(Type value)                                                                       \
    {                                                                                                        \
        PropertyRowSpec::find(#Name)->let(*this, Variant(value));                                            \
    }
// Takes an expression instead of a field, so that a list property can return its joined text.
#define CLSSENDMAIL_TEXT_PROPERTY(Name, Expression)                                                          \
    std::string clsSendMail::Name() const                                                                    \
    {                                                                                                        \
        return Expression;                                                                                   \
    }                                                                                                        \
    void clsSendMail::Name(const std::string& value)                                                         \
    {                                                                                                        \
        PropertyRowSpec::find(#Name)->let(*this, Variant(value));                                            \
    }

// The name of each entry is also turned into the text that is looked up in the table, so it must
// match a row there.
CLSSENDMAIL_PROPERTY(bool, AsHTML, AsHTML_)
CLSSENDMAIL_TEXT_PROPERTY(Attachment, join(AttachmentPaths, Delimiter_))
CLSSENDMAIL_TEXT_PROPERTY(BccRecipient, join(BccList, Delimiter_))
CLSSENDMAIL_TEXT_PROPERTY(CcDisplayName, join(CcDisplayNames, Delimiter_))
CLSSENDMAIL_TEXT_PROPERTY(CcRecipient, join(CcList, Delimiter_))
CLSSENDMAIL_PROPERTY(int32_t, ConnectRetry, ConnectRetry_)
CLSSENDMAIL_PROPERTY(int32_t, ConnectTimeout, ConnectTimeout_)
CLSSENDMAIL_TEXT_PROPERTY(ContentBase, ContentBase_)
CLSSENDMAIL_TEXT_PROPERTY(Delimiter, Delimiter_)
CLSSENDMAIL_PROPERTY(int32_t, EmailAddressValidation, EmailAddressValidation_)
CLSSENDMAIL_PROPERTY(int32_t, EncodeType, EncodeType_)
CLSSENDMAIL_TEXT_PROPERTY(from, from_)
CLSSENDMAIL_TEXT_PROPERTY(FromDisplayName, FromDisplayName_)
CLSSENDMAIL_PROPERTY(int32_t, MaxRecipients, MaxRecipients_)
CLSSENDMAIL_TEXT_PROPERTY(Message, PreparedBody)
CLSSENDMAIL_PROPERTY(int32_t, MessageTimeout, MessageTimeout_)
CLSSENDMAIL_TEXT_PROPERTY(Password, Password_)
CLSSENDMAIL_PROPERTY(bool, PersistentSettings, PersistentSettings_)
CLSSENDMAIL_PROPERTY(int32_t, Priority, Priority_)
CLSSENDMAIL_PROPERTY(bool, Receipt, Receipt_)
CLSSENDMAIL_TEXT_PROPERTY(Recipient, join(RecipientList, Delimiter_))
CLSSENDMAIL_TEXT_PROPERTY(RecipientDisplayName, join(RecipientDisplayNames, Delimiter_))
CLSSENDMAIL_TEXT_PROPERTY(ReplyToAddress, ReplyToAddress_)
CLSSENDMAIL_TEXT_PROPERTY(POP3Host, POP3Host_)
CLSSENDMAIL_TEXT_PROPERTY(SMTPHost, SMTPHost_)
CLSSENDMAIL_PROPERTY(int32_t, SMTPHostValidation, SMTPHostValidation_)
CLSSENDMAIL_PROPERTY(int32_t, SMTPPort, SMTPPort_)
CLSSENDMAIL_TEXT_PROPERTY(Subject, Subject_)
CLSSENDMAIL_PROPERTY(bool, UseAuthentication, UseAuthentication_)
CLSSENDMAIL_PROPERTY(bool, UsePopAuthentication, UsePopAuthentication_)
CLSSENDMAIL_TEXT_PROPERTY(UserName, UserName_)

#undef CLSSENDMAIL_PROPERTY
#undef CLSSENDMAIL_TEXT_PROPERTY

Variant clsSendMail::Property(const std::string& name) const
{
    // An unknown name raises error 438, Basic's number for a property that an object does not
    // support.
    const PropertyRowSpec* row = PropertyRowSpec::find(name);
    if (!row)
        throw platform::core::VbError(438, "clsSendMail");
    return row->get(*this);
}

void clsSendMail::Property(const std::string& name, const Variant& value)
{
    const PropertyRowSpec* row = PropertyRowSpec::find(name);
    if (!row)
        throw platform::core::VbError(438, "clsSendMail");
    // The same step as in the typed accessors, so an assignment by name is checked and persisted
    // alike.
    row->let(*this, value);
}

// Takes the length of a UTF-8 character from its first byte: 0xC3 announces two bytes, 0xE2 three.
// The text must not be empty. A character cut off at the end gives the bytes that are there.
std::string_view clsSendMail::FirstCharacter(std::string_view text)
{
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return text.substr(0, std::min(length, text.size()));
}

std::string clsSendMail::NormalisedContentBase(const std::string& text)
{
    if (text.empty())
        return {};
    std::string base = text;
    // Backslashes go first, so that the test for a closing slash sees the final form: "host\docs\"
    // ends in one slash and not two.
    std::replace(base.begin(), base.end(), '\\', '/');
    // The scheme is searched in an upper-case copy, so its case does not matter and the base
    // itself keeps its spelling.
    if (upper(base).find("HTTP://") == std::string::npos)
        base = "http://" + base;
    if (base.back() != '/')
        base += '/';
    return base;
}

// Stores all paths at once, then collects names, flags and sizes file by file up to the first one
// that is refused. Names and flags run in step with the beginning of the path list.
void clsSendMail::SetAttachments(const std::string& text)
{
    AttachmentPaths = split(text, Delimiter_);
    AttachmentCount = static_cast<int32_t>(AttachmentPaths.size());
    AttachmentNames.clear();
    EmbeddedFlags.clear();
    AttachmentTotalSize = 0;
    AttachmentNameLength = 0;
    const std::string missing = "Die Datei im Anhang exisitiert nicht!";
    // Removed up front, so that the message of an earlier assignment does not outlive a list that
    // is in order.
    RemoveError(missing);
    for (const std::string& path : AttachmentPaths) {
        std::error_code ec;
        const std::filesystem::path file(path);
        const bool hidden = file.filename().string().starts_with('.');
        // The empty path is tested as well because split keeps empty parts, as in "a;;b". A name
        // that begins with a dot is treated as hidden and refused like a missing file.
        if (path.empty() || hidden || !std::filesystem::is_regular_file(file, ec)) {
            AddError(missing);
            // The paths and their count stay complete, while names, flags and totals cover only
            // the files before this one; whoever walks the paths must test the index against the
            // shorter lists.
            return;
        }
        // Either kind of slash ends the folder part: "C:\docs\a.pdf" gives "a.pdf", and a path
        // without one is its own name.
        const size_t slash = path.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        AttachmentNames.push_back(name);
        EmbeddedFlags.push_back(false);
        AttachmentTotalSize += static_cast<int64_t>(std::filesystem::file_size(file, ec));
        AttachmentNameLength += static_cast<int64_t>(name.size());
    }
}

void clsSendMail::SetMessageText(const std::string& text)
{
    // Only the prepared form is kept, so reading Message gives this and not the text that was
    // assigned.
    PreparedBody = PrepareMessageText(text);
    // Determined from the prepared text, the one that is sent, and later put into the message
    // head.
    EightBitText = MailComposition::HasEightBitText(PreparedBody);
}

platform::core::Variant clsSendMail::IsValidEmailAddress(std::string& AddressString)
{
    // There must be exactly one @ sign: "a@b@c" gives three parts and fails. Only the part after
    // it is examined further.
    const std::vector<std::string> parts = split(AddressString, "@");
    return Variant(parts.size() == 2 && IsKnownTopLevelDomain(parts[1]));
}

bool clsSendMail::IsKnownTopLevelDomain(const std::string& text)
{
    // Raised to upper case because the list of domains is in upper case and the search is exact.
    const std::string domain = upper(MailEncoding::TrimSpaces(text));
    if (domain.empty())
        return false;
    // A numeric address has no top-level domain and is accepted before the labels are looked at.
    if (IsDottedAddress(domain))
        return true;
    const std::vector<std::string> labels = split(domain, ".");
    // A name without a dot has one label and fails, so "localhost" is refused, while "host.org" is
    // looked up by ORG.
    return labels.size() >= 2 && kTopLevelDomainList.find(labels.back()) != std::string::npos;
}

bool clsSendMail::IsDottedAddress(const std::string& text)
{
    const std::vector<std::string> parts = split(text, ".");
    if (parts.size() != 4)
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<double> n = platform::core::parseLocaleNumber(parts[i]);
        // The first number may go up to 239 and the others up to 255: 240 is refused in first
        // place but passes in second. A part that is no number refuses the whole text.
        if (!n || *n < 0 || *n > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

void clsSendMail::ValidateAddressList(const std::string& assigned, const std::string& message)
{
    // Taken out before the level is tested, so the message also goes when validation has been
    // switched off since.
    RemoveError(message);
    if (EmailAddressValidation_ != 1)
        return;
    // Each entry is a copy, because IsValidEmailAddress takes its argument by a reference that is
    // not const. An empty text has no entries and passes.
    for (std::string entry : split(assigned, Delimiter_)) {
        if (!platform::core::CBool(IsValidEmailAddress(entry))) {
            AddError(message);
            // One bad entry settles it; the message is the same for the others.
            return;
        }
    }
}

// Checks a host as strictly as SMTPHostValidation_ asks, for the SMTP and the POP3 host alike. The
// field and its setting change only when the host is accepted; otherwise the old host stays in
// effect and the message is recorded.
void clsSendMail::CheckHost(
    const std::string& assigned, std::string& field, const std::string& message, const char* key)
{
    std::string host = assigned;
    host.erase(std::remove(host.begin(), host.end(), '\0'), host.end());
    bool accepted = true;
    // An empty host skips the checks and counts as accepted, which is how a host is cleared.
    if (!host.empty()) {
        switch (SMTPHostValidation_) {
        case 1:
            accepted = IsKnownTopLevelDomain(host);
            break;
        case 2: {
            std::string address = host, roundTrip, size;
            bool match = false;
            // Ping gets a copy it may change, and after a success the content of that copy is what
            // is stored.
            accepted = Ping(address, roundTrip, size, match);
            if (accepted)
                host = address;
            break;
        }
        case 3: {
            std::string name = host;
            // The lookup works on a copy of its own, so the host is stored as it was given, less
            // surrounding spaces, whatever the lookup does to its argument.
            accepted = !GetIPAddress(name).empty();
            if (accepted)
                host = MailEncoding::TrimSpaces(host);
            break;
        }
        default:
            break;
        }
    }
    if (!accepted) {
        AddError(message);
        return;
    }
    field = host;
    RemoveError(message);
    // Written here under the key passed in, since the host rows give let no key to write.
    WriteMailSetting(key, host);
}

void clsSendMail::AddError(const std::string& text)
{
    // A message is listed once, however often the same check fails and whatever its case.
    for (const std::string& entry : ErrorList)
        if (sameText(entry, text))
            return;
    ErrorList.push_back(text);
}

void clsSendMail::RemoveError(const std::string& text)
{
    // Compares as AddError does, so a check has to use the same text for recording and for
    // clearing its message.
    std::erase_if(ErrorList, [&](const std::string& entry) { return sameText(entry, text); });
}

std::string clsSendMail::ReadMailSetting(const char* key, const std::string& defaultText) const
{
    // Reads whether or not persistence is on, since the constructor needs it to find out.
    return platform::registry::GetSetting(kApplication, kSection, key, defaultText);
}

void clsSendMail::WriteMailSetting(const char* key, const std::string& text) const
{
    // While persistence is off, assignments change only this object and the stored values stay as
    // they were.
    if (PersistentSettings_)
        platform::registry::SaveSetting(kApplication, kSection, key, text);
}
