/*
 * Generates the simulator's posts and listed users from a seed, renders them as the post pages and
 * listing answers a server sends, and builds the lines a collector should write for them. The
 * constructor fixes each post's ids and encodings by its index. User rebuilds any listed user on
 * demand from Random generators seeded with the fixture seed and the user's place, so
 * ListingAnswer and ExpectedPageLines, called apart, agree on the same people. Markup is built in
 * UTF-16 and turned into bytes of the target code page only at the end, while the expected lines
 * go through CollectorBytes.
 */
#include "sim/Fixture.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/CodePage.h"
#include "sim/CurrentAnswers.h"
#include "sim/Random.h"

namespace sim {
namespace {

// Post i of seed s gets the mid kMidBase + (s % 1000) * kMidsPerSeed + i. Seed 7, post 2 gives
// 4000007000000002, and seeds 1 and 1001 give the same mids.
constexpr std::uint64_t kMidBase = 4000000000000000ULL;
constexpr std::uint64_t kMidsPerSeed = 1000000000ULL;

// Fixture vocabulary. Nothing here holds "%", "\", "#", "<span " or a line break, which the
// collector's decoding or cutting would change on purpose; such cases belong to fault tests.
constexpr std::u16string_view kAsciiNames[] = {u"Ann", u"bob_88",  u"Lin-Yu", u"zhang.san",
                                               u"K",   u"Mia2012", u"tervane"};
constexpr std::u16string_view kChineseNames[] = {u"小明", u"阿花", u"微风", u"晴天", u"大熊",
                                                 u"樱桃", u"老王", u"北京", u"猫"};
constexpr std::u16string_view kFullWidthNames[] = {u"Ａｎｎ", u"ｂｏｂ", u"１２３"};
// The first two lie outside the BMP, so each takes a surrogate pair in a u16string.
constexpr std::u16string_view kEmoji[] = {u"\U0001F600", u"\U0001F44D", u"\u2600"};
constexpr std::u16string_view kWords[] = {
    u"哈哈",     u"转发微博",    u"好的",  u"同意",
    u"支持一下", u"Hello world", u"ok ",   u"ｆｕｌｌ　ｗｉｄｔｈ",
    u"a|b",      u"|",           u"&lt;3", u"：冒号",
    u"(括号)"};
constexpr std::u16string_view kHandles[] = {u"annie", u"tervane", u"kitty", u"sun"};

// The decimal digits are ASCII, so each char maps straight to the same char16_t.
std::u16string Number(std::uint64_t value) {
  std::u16string out;
  for (const char c : std::to_string(value)) {
    out += static_cast<char16_t>(c);
  }
  return out;
}

// Each byte becomes one char16_t, which keeps the text only when it is ASCII.
std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Each unit is cut down to one char, which keeps only ASCII; it is used here on kHandles.
std::string Narrow(std::u16string_view ascii) {
  std::string out;
  for (const char16_t c : ascii) {
    out += static_cast<char>(c);
  }
  return out;
}

// One of six forms, picked by Below(6). Case 2 puts a '|' inside the name, and case 5 gives names
// like "Ann_42". When emoji are not allowed, case 4 appends "v2" so the name stays within GBK.
std::u16string MakeNickname(Random& random, bool emojiAllowed) {
  switch (random.Below(6)) {
    case 0:
      return std::u16string(random.Pick(kAsciiNames));
    case 1:
      return std::u16string(random.Pick(kChineseNames)) +
             std::u16string(random.Pick(kChineseNames));
    case 2:
      return std::u16string(random.Pick(kChineseNames)) + u"|" +
             std::u16string(random.Pick(kAsciiNames));
    case 3:
      return std::u16string(random.Pick(kFullWidthNames)) +
             std::u16string(random.Pick(kChineseNames));
    case 4:
      return std::u16string(random.Pick(kChineseNames)) +
             (emojiAllowed ? std::u16string(random.Pick(kEmoji)) : u"v2");
    default:
      return std::u16string(random.Pick(kAsciiNames)) + u"_" + Number(random.Below(1000));
  }
}

// A time in one of the forms the service shows, before parentheses and padding are added.
std::u16string MakeTime(Random& random) {
  // Minutes run from 10 to 59, so they always have two digits, while hours run from 0 to 23
  // without padding, as in "7:35". The default form has no clock and no space.
  const std::u16string clock = Number(random.Below(24)) + u":" + Number(10 + random.Below(50));
  switch (random.Below(5)) {
    case 0:
      return Number(1 + random.Below(12)) + u"月" + Number(1 + random.Below(28)) + u"日 " + clock;
    case 1:
      return u"今天 " + clock;
    case 2:
      return Number(1 + random.Below(59)) + (random.OneIn(2) ? u"分钟前" : u"秒前");
    case 3:
      return u"2012-12-" + Number(1 + random.Below(28)) + u" " + clock;
    default:
      return u"2013-1-" + Number(1 + random.Below(28));
  }
}

// Each side takes one of three pads: nothing, an ASCII space or an ideographic space.
// ListedUser::time keeps the plain form, which a collector must get back from this decorated one.
std::u16string Decorated(Random& random, const std::u16string& time) {
  static constexpr std::u16string_view kPads[] = {u"", u" ", u"　"};
  const std::u16string shown = random.OneIn(2) ? u"(" + time + u")" : time;
  return std::u16string(random.Pick(kPads)) + shown + std::u16string(random.Pick(kPads));
}

// Appends one piece of a comment to the markup and to the text it shows.
void AddCommentPiece(Random& random, bool emojiAllowed, std::u16string& markup,
                     std::u16string& text) {
  // `text` gets what a collector should output for the piece. A mention adds "@name", a face image
  // adds nothing, and a link adds its icon letter and label. Without emoji, case 3 falls through
  // to a plain word.
  switch (random.Below(6)) {
    case 0: {
      const std::u16string name(random.Pick(kChineseNames));
      markup += u"<a href=\"/n/" + name + u"\" usercard=\"name=" + name + u"\">@" + name + u"</a>";
      text += u"@" + name;
      return;
    }
    case 1: {
      const std::u16string face = random.OneIn(2) ? u"[哈哈]" : u"[心]";
      markup +=
          u"<img src=\"//img.t.sinajs.cn/t4/appstyle/expression/ext/normal/d4/face.gif\" "
          u"title=\"" +
          face + u"\" alt=\"" + face + u"\" type=\"face\">";
      return;
    }
    case 2:
      markup +=
          u"<a href=\"http://t.cn/R2dEf\" title=\"http://t.cn/R2dEf\" target=\"_blank\">"
          u"<i class=\"W_ficon\">O</i>网页链接</a>";
      text += u"O网页链接";
      return;
    case 3:
      if (emojiAllowed) {
        const std::u16string_view emoji = random.Pick(kEmoji);
        markup += emoji;
        text += emoji;
        return;
      }
      [[fallthrough]];
    default: {
      const std::u16string word(random.Pick(kWords));
      markup += word;
      text += word;
    }
  }
}

std::u16string TimeElement(Listing listing, Random& random, const std::u16string& shown) {
  // Comment listings take the bare S_txt2 span unless OneIn(4) holds. Every other listing, and
  // that remaining case, gets the info span with its reply link after the time.
  if (listing == Listing::Comment && !random.OneIn(4)) {
    return u"<span class=\"S_txt2\">" + shown + u"</span>";
  }
  return u"<span class=\"info\"><em class=\"S_txt2\">" + shown +
         u"</em><a href=\"javascript:void(0);\" action-type=\"reply\">回复</a></span>";
}

// Like items carry only the uid, nickname, link and avatar. The other listings put the nickname, a
// full-width colon, the comment markup and the time markup into one dd.
std::u16string ItemMarkup(Listing listing, const ListedUser& user) {
  const std::u16string uid = Widen(user.uid);
  const std::u16string href = Widen(user.href);
  if (listing == Listing::Like) {
    return u"<li uid=\"" + uid + u"\" title=\"" + user.nickname +
           u"\" class=\"clearfix\"><a href=\"" + href + u"\" title=\"" + user.nickname +
           u"\" usercard=\"id=" + uid + u"\"><img src=\"http://tva1.sinaimg.cn/crop/" + uid +
           u".jpg\" alt=\"\"></a></li>";
  }
  return u"<dl class=\"comment_list S_line1\"><dt><a href=\"" + href +
         u"\"><img width=\"30\" height=\"30\" src=\"http://tva1.sinaimg.cn/crop/" + uid +
         u".jpg\" usercard=\"id=" + uid + u"\"></a></dt><dd><a href=\"" + href +
         u"\" usercard=\"id=" + uid + u"\">" + user.nickname + u"</a>：" + user.commentMarkup +
         user.timeMarkup + u"</dd><dd class=\"clear\"></dd></dl>";
}

// The markup as the body of a JSON string, escaped the way the service escapes it.
std::u16string JsonEscaped(std::u16string_view markup, bool asciiOnly) {
  static constexpr std::pair<char16_t, std::u16string_view> kShortEscapes[] = {
      {u'"', u"\\\""}, {u'\\', u"\\\\"}, {u'/', u"\\/"},
      {u'\r', u"\\r"}, {u'\n', u"\\n"},  {u'\t', u"\\t"},
  };
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string out;
  out.reserve(markup.size() * 2);
  for (const char16_t c : markup) {
    const auto* shortEscape = std::find_if(std::begin(kShortEscapes), std::end(kShortEscapes),
                                           [c](const auto& entry) { return entry.first == c; });
    if (shortEscape != std::end(kShortEscapes)) {
      out += shortEscape->second;
    } else if (c < 0x20 || (asciiOnly && c > 0x7E)) {
      out += u"\\u";
      // Four nibbles, from the top one down.
      for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(c >> shift) & 0xF];
      }
    } else {
      out += c;
    }
  }
  return out;
}

const char* CodePageOf(ListingBody body) {
  // Only RawGbk uses the local code page. An Escaped body is pure ASCII after JsonEscaped, so
  // UTF-8 leaves its bytes the same.
  return body == ListingBody::RawGbk ? platform::kLocalCodePage : platform::kUtf8;
}

// Relative times become today's month and day, such as "5月3日". Other times keep the text before
// the first space: "12月3日 8:30" gives "12月3日", and a form without a space, such as "2013-1-5",
// gives an empty string.
std::u16string DateOnly(const std::u16string& time, const text::DateTime& today) {
  if (time.find(u"今天") != std::u16string::npos || time.find(u'前') != std::u16string::npos) {
    return Number(static_cast<std::uint64_t>(today.month)) + u"月" +
           Number(static_cast<std::uint64_t>(today.day)) + u"日";
  }
  const std::size_t space = time.find(u' ');
  return space == std::u16string::npos ? std::u16string() : time.substr(0, space);
}

}  // namespace

const char* ListingName(Listing listing) {
  switch (listing) {
    case Listing::Comment:
      return "comment";
    case Listing::Repost:
      return "repost";
    case Listing::Like:
      return "like";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// Each post has its own Random seeded with (seed, i), so its author uid does not depend on how
// many posts come before it. The enums cycle with the index: post 0 is Utf8, QueryParameter,
// Escaped; post 1 is Gbk, ScriptString, RawUtf8; post 2 is Big5, QuotedAttribute, RawGbk. So three
// posts cover every form of each enum.
Fixture::Fixture(FixtureSize size) : m_size(size) {
  for (int i = 0; i < m_size.posts; ++i) {
    Random random{m_size.seed, static_cast<std::uint64_t>(i)};
    Post post;
    post.index = i;
    // A ten-digit uid from 1000000000 to 1999999999.
    post.authorUid = std::to_string(1000000000ULL + random.Next() % 1000000000ULL);
    const std::uint64_t mid =
        kMidBase + (m_size.seed % 1000) * kMidsPerSeed + static_cast<std::uint64_t>(i);
    post.mid = std::to_string(mid);
    // The code that a post address shows stands for the numeric id, as on the service.
    post.code = PostCode(mid);
    post.pageEncoding = static_cast<PageEncoding>(i % 3);
    post.idForm = static_cast<IdForm>((i + 1) % 3);
    post.listingBody = static_cast<ListingBody>(i % 3);
    m_posts.push_back(post);
  }
}

const Post* Fixture::FindPost(std::string_view mid) const {
  // A linear scan that compares the whole mid text; null when no post matches.
  for (const Post& post : m_posts) {
    if (post.mid == mid) return &post;
  }
  return nullptr;
}

ListedUser Fixture::User(const Post& post, Listing listing, int page, int index) const {
  // The generator is seeded with the whole place, so the same post, listing, page and index always
  // give the same user, whatever was asked for before.
  Random random{m_size.seed, static_cast<std::uint64_t>(post.index),
                static_cast<std::uint64_t>(listing), static_cast<std::uint64_t>(page),
                static_cast<std::uint64_t>(index)};
  // Characters outside GBK only where the answer escapes them, as the service does; a raw GBK
  // answer cannot hold them at all.
  const bool emojiAllowed = post.listingBody == ListingBody::Escaped;
  // A crowd's member is drawn from a generator of their own; without a crowd, everyone listed is
  // someone new.
  const bool crowd = m_size.crowd > 0;
  // The member generator depends only on the seed and the member index, so a crowd member's uid,
  // nickname and link match wherever they are listed. Their time and comment still come from
  // `random`, which depends on the place. Crowd names have no emoji because the same person may
  // also be listed in a raw body.
  Random member{m_size.seed, 0x63726F7764ULL,
                static_cast<std::uint64_t>(crowd ? random.Below(m_size.crowd) : 0)};
  Random& who = crowd ? member : random;
  ListedUser user;
  // uids from 1000000000 to 2999999999.
  user.uid = std::to_string(1000000000ULL + who.Next() % 2000000000ULL);
  user.nickname = MakeNickname(who, emojiAllowed && !crowd);
  // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) about "/" + std::string here.
  user.href = who.Below(5) < 3 ? std::string("/u/").append(user.uid)
                               : std::string("/")
                                     .append(Narrow(who.Pick(kHandles)))
                                     .append(std::to_string(who.Below(100)));
  // Like users have no time or comment, so their expected lines hold empty fields there.
  if (listing == Listing::Like) return user;
  user.time = MakeTime(random);
  user.timeMarkup = TimeElement(listing, random, Decorated(random, user.time));
  // From one to four pieces.
  const int pieces = 1 + random.Below(4);
  for (int i = 0; i < pieces; ++i) {
    AddCommentPiece(random, emojiAllowed, user.commentMarkup, user.comment);
  }
  return user;
}

// UTF-8 is declared through http-equiv, GBK is left undeclared and Big5 is declared with meta
// charset. A Big5 page uses traditional characters, which that code page can encode. IdForm
// chooses whether the mid sits in a quoted attribute, a forward link's query or an escaped script
// string.
std::string Fixture::PostPage(const Post& post) const {
  const bool traditional = post.pageEncoding == PageEncoding::Big5;
  std::u16string meta = u"<meta name=\"viewport\" content=\"width=device-width\">";
  if (post.pageEncoding == PageEncoding::Utf8) {
    meta += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
  } else if (post.pageEncoding == PageEncoding::Big5) {
    meta += u"<meta charset=\"Big5\">";
  }
  const std::u16string mid = Widen(post.mid);
  std::u16string idPart;
  switch (post.idForm) {
    case IdForm::QuotedAttribute:
      idPart = u"<div class=\"WB_detail\" mid=\"" + mid + u"\" action-data=\"uid=" +
               Widen(post.authorUid) + u"\"></div>";
      break;
    case IdForm::QueryParameter:
      idPart = u"<a href=\"/aj/v6/mblog/forward?ajwvr=6&mid=" + mid +
               u"&d_expanded=on\" action-type=\"fl_forward\">" + (traditional ? u"轉發" : u"转发") +
               u"</a>";
      break;
    case IdForm::ScriptString:
      idPart =
          u"<script>FM.view({\"ns\":\"pl.content.weiboDetail.index\",\"html\":\"<div "
          u"class=\\\"WB_detail\\\" mid=\\\"" +
          mid + u"\\\"><\\/div>\"})</script>";
      break;
  }
  const std::u16string body = traditional ? u"轉發微博：今天天氣很好，大家週末愉快！"
                                          : u"转发微博：今天天气很好，大家周末愉快！";
  const std::u16string page =
      u"<!DOCTYPE html><html><head>" + meta +
      u"<title>微博正文 - 微博</title></head><body><div class=\"WB_frame\">" + idPart +
      u"<p class=\"WB_text\">" + body + u"</p></div></body></html>";
  switch (post.pageEncoding) {
    case PageEncoding::Utf8:
      return platform::EncodeCodePage(page, platform::kUtf8);
    case PageEncoding::Gbk:
      return platform::EncodeCodePage(page, platform::kLocalCodePage);
    case PageEncoding::Big5:
      return platform::EncodeCodePage(page, platform::kBig5CodePage);
  }
  // Reached only for a value outside the enumerators.
  return {};
}

std::string Fixture::ListingAnswer(const Post& post, Listing listing, int page) const {
  const bool like = listing == Listing::Like;
  // The full-width colon keeps a raw GBK answer from ever passing for valid UTF-8.
  std::u16string markup = like ? u"<div class=\"WB_emotion\"><p class=\"tip\">共有：</p><ul>"
                               : u"<div class=\"list_box\"><p class=\"tip\">共有：</p><div "
                                 u"class=\"list_ul\">";
  // A page outside 1..pages still gives the wrapper, just with no items, and totalpage still
  // reports m_size.pages.
  if (page >= 1 && page <= m_size.pages) {
    for (int i = 0; i < m_size.usersPerPage; ++i) {
      // The CR LF tab before each item passes through JsonEscaped as \r\n\t.
      markup += u"\r\n\t";
      markup += ItemMarkup(listing, User(post, listing, page, i));
    }
  }
  markup += like ? u"\r\n</ul></div>" : u"\r\n</div></div>";
  // msg is always empty here, which the BadUtf8 fault relies on when it fills the message.
  const std::u16string answer =
      u"{\"code\":\"100000\",\"msg\":\"\",\"data\":{\"html\":\"" +
      JsonEscaped(markup, post.listingBody == ListingBody::Escaped) +
      u"\",\"page\":{\"totalpage\":" + Number(static_cast<std::uint64_t>(m_size.pages)) +
      u",\"pagenum\":" + Number(static_cast<std::uint64_t>(page < 0 ? 0 : page)) + u"}}}";
  return platform::EncodeCodePage(answer, CodePageOf(post.listingBody));
}

text::Text Fixture::ExpectedPageLines(const Post& post, Listing listing, int page,
                                      text::TextView serviceHost, bool dateOnly,
                                      const text::DateTime& today) const {
  text::Text lines;
  for (int i = 0; i < m_size.usersPerPage; ++i) {
    const ListedUser user = User(post, listing, page, i);
    // A like links the profile by uid; the other listings by the link, a path on the host.
    const std::string path =
        listing == Listing::Like ? user.uid : user.href.substr(user.href.find_first_not_of('/'));
    lines += '@';
    lines += CollectorBytes(user.nickname);
    lines += ',' + user.uid + ',';
    lines += CollectorBytes(dateOnly ? DateOnly(user.time, today) : user.time);
    lines += ",http://";
    lines += serviceHost;
    lines += '/' + path + ',';
    lines += CollectorBytes(user.comment);
    lines += "\r\n";
  }
  return lines;
}

// Posts in their order, and within each post pages 1 to pages, joined with nothing between them.
text::Text Fixture::ExpectedLines(Listing listing, text::TextView serviceHost, bool dateOnly,
                                  const text::DateTime& today) const {
  text::Text lines;
  for (const Post& post : m_posts) {
    for (int page = 1; page <= m_size.pages; ++page) {
      lines += ExpectedPageLines(post, listing, page, serviceHost, dateOnly, today);
    }
  }
  return lines;
}

// Text is split at each U+20AC. The pieces between go through GB18030 and each euro becomes the
// single byte 0x80. Example: "a€b" encodes "a", adds 0x80 and then encodes "b". A trailing euro
// ends the loop with at equal to the size.
text::Text CollectorBytes(std::u16string_view text) {
  platform::CodePageConverter gb18030(platform::kGb18030);
  text::Text bytes;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t euro = std::min(text.find(u'\u20AC', at), text.size());
    gb18030.Encode(text.substr(at, euro - at), bytes);
    if (euro < text.size()) bytes += '\x80';
    at = euro + 1;
  }
  return bytes;
}

}  // namespace sim
