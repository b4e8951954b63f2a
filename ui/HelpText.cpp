/*
 * Builds the help message. ExamplePostAddresses makes two sample post addresses on the given
 * service host; the help lists them, and the main window also fills its address box with them.
 * HelpText joins fixed lines with newlines, where empty strings become blank lines and a rule line
 * separates the sections.
 */
#include "ui/HelpText.h"

namespace ui {

QStringList ExamplePostAddresses(const QString& serviceHost) {
  // %1 is replaced by the host, so both examples share a prefix that depends on the host.
  const QString user = QStringLiteral("http://%1/2803301701/").arg(serviceHost);
  return {user + QStringLiteral("Kx3vB7pQm"), user + QStringLiteral("L2aZ9yTnR")};
}

QString HelpText(const QString& serviceHost) {
  // The help indexes examples[0] and examples[1], so ExamplePostAddresses must keep giving at
  // least two addresses.
  const QStringList examples = ExamplePostAddresses(serviceHost);
  const QString rule = QStringLiteral("================================");
  // Each empty QString becomes a blank line after the join, and two in a row widen the gap around
  // each rule.
  const QStringList lines = {
      QStringLiteral(
          "微博地址就是该微博打开后的页面地址，在该页面可以查看到详细的【评论、转发、赞】信息。"),
      QString(),
      QStringLiteral("地址格式如："),
      examples[0],
      examples[1],
      QString(),
      QString(),
      rule,
      QString(),
      QString(),
      QStringLiteral("“赞”区的用户，没有重复的"),
      QStringLiteral("“转发”区的用户，有可能存在重复转发者"),
      QStringLiteral("“评论”区的用户，重复评论的用户也不少见"),
      QString(),
      QStringLiteral("因此可以单击“去除重复”按钮将重复的数据删掉。再复制或另存为即可。"),
      QString(),
      rule,
      QString(),
      QStringLiteral("结束页号为 0 或“尾页”时，将采集到最后一页。"),
      QStringLiteral(
          "每页延时毫秒（1000毫秒=1秒），一般默认即可。除非新浪出现判断，不允许频繁读取，"
          "那就可以根据情况设置随机延时，模拟真人浏览频率。"),
      QString(),
      QString(),
      rule,
      QString(),
      QStringLiteral("输出结果，可以在采集格式里："),
      QStringLiteral("输入“#昵称#”来引用发出评论、转发、赞的用户名"),
      QStringLiteral("输入“#ID#”来引用该用户的微博ID"),
      QStringLiteral("输入“#地址#”来引用该用户的微博首页地址。"),
      QStringLiteral("输入“#时间#”来引用评论、转发、赞的发布时间。"),
      QStringLiteral("输入“#评论#”来引用评论内容。"),
      QString(),
      QStringLiteral("(只有转发和评论有时间参数，赞没有)"),
      QString(),
      rule,
      QString(),
      QStringLiteral("接口：“自动”每条微博先试经典接口，读不到再用新版接口；“经典”只用经典接口；"
                     "“新版”只用新版接口，也就是微博现在的网页所用的接口。"),
      QStringLiteral(
          "新版接口要先登录：请先在“登录”页登录微博，再开始采集。页签上写着是否已登录。"),
      QStringLiteral("采集中微博要求登录或输入验证码时，会转到“登录”页；登录或验证后再点"
                     "“开始采集”，选“继续”接着采集余下的部分。"),
      QStringLiteral("经典接口什么也没采到时，也可能是需要登录。"),
      QString(),
      QStringLiteral("勾选“含回复”时，采集评论区还会采集每条评论下的回复，每条回复一行，"
                     "紧跟在它的评论之后。回复只有新版接口才有：“自动”会用新版接口采集，"
                     "“经典”只采集评论。"),
      QStringLiteral("采集格式里输入“#回复给#”来引用回复所回复的用户名（评论本身的行为空）。"),
  };
  // The lines are joined with newlines and no trailing one, and the result is shown as a single
  // message.
  return lines.join(QLatin1Char('\n'));
}

}  // namespace ui
