/*
 * Builds the window's help text and the two example post addresses it quotes, both on the service
 * host passed in. HelpText gets the examples from ExamplePostAddresses, so the help and any other
 * caller show the same addresses. It reads them by index, so it relies on that list having at
 * least two entries.
 */
#include "ui/common/HelpText.h"

namespace ui {

// Both examples share one user path on `serviceHost` and differ only in the last part. The host is
// put in as given, so a host:port stays whole, and the scheme is always plain http.
QStringList ExamplePostAddresses(const QString& serviceHost) {
  const QString user = QStringLiteral("http://%1/2803301701/").arg(serviceHost);
  return {user + QStringLiteral("Kx3vB7pQm"), user + QStringLiteral("L2aZ9yTnR")};
}

// The help is one list of lines, joined at the end. An empty QString gives a blank line, so two in
// a row leave a wider gap. The rule line of equals signs, padded by blank lines, sets the sections
// apart.
QString HelpText(const QString& serviceHost) {
  // Only entries 0 and 1 are read below, and ExamplePostAddresses always returns exactly two.
  const QStringList examples = ExamplePostAddresses(serviceHost);
  const QString rule = QStringLiteral("================================");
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
      QStringLiteral(
          "代理：“不使用”直接连接；“使用系统设置（环境变量）”用环境变量 https_proxy、"
          "http_proxy、all_proxy、no_proxy 所指的代理；“手动”用下面“地址：”里填写的代理，"
          "写 主机:端口，或以 http://、https://、socks5://、socks5h:// 开头，"
          "可带 用户名:密码@。"),
      QStringLiteral("采集和“登录”页的浏览器走同一个代理；改了之后，从下一次采集、浏览器打开的"
                     "下一个网页起生效。浏览器不能用 https:// 代理，也不经代理访问本机地址。"),
      QString(),
      QStringLiteral("勾选“含回复”时，采集评论区还会采集每条评论下的回复，每条回复一行，"
                     "紧跟在它的评论之后。回复只有新版接口才有：“自动”会用新版接口采集，"
                     "“经典”只采集评论。"),
      QStringLiteral("采集格式里输入“#回复给#”来引用回复所回复的用户名（评论本身的行为空）。"),
      QString(),
      rule,
      QString(),
      QStringLiteral("“参与者”页：勾选要采集的区（评论、转发、点赞），点“开始采集”，一次采集"
                     "“采集”页地址框里每条微博的所勾选各区，页号、延时和接口都用“采集”页的设置，"
                     "“采集”页的输出框不变。"),
      QStringLiteral("表格每个用户一行，合计所有微博和各区：昵称、ID、地址，评论、转发、点赞的"
                     "次数，微博数（该用户参与了几条微博），首次时间（最早的一次），IP属地"
                     "（评论带的属地，“自动”或“新版”接口才有）。表格下方写着共几行。"),
      QStringLiteral("单击列标题按该列排序（次数和 ID 按数字，首次时间按时间），再单击反向排序；"
                     "用键盘时在表格上按菜单键（或 Shift+F10），选“按……排序”。"),
      QStringLiteral("“导出表格”把表格存为 CSV UTF-8 (Excel) 或 Excel 工作簿，ID 存为文本；"
                     "行的顺序就是表格当前显示的顺序。"),
      QString(),
      QStringLiteral("抽奖：填中奖人数、种子（任意文字）、必须参与的区、最少参与微博数和排除的ID"
                     "（每行一个），点“抽奖”。规则人人可以复算：对每个符合条件的用户，"
                     "计算“种子:ID”的 UTF-8 文字的 SHA-256（小写十六进制），最小的几个中奖，"
                     "依次排名。符合条件的人少于中奖人数时，他们全部中奖。"),
      QStringLiteral("种子请在活动截止前公布（如将来的彩票开奖号码），这样谁也无法事先挑选中奖者，"
                     "主办者也不能。"),
      QStringLiteral("“保存证明”把这次抽奖的规则、种子、微博、条件、符合条件的人数和中奖者存为 "
                     "JSON 文件；任何人拿导出的表格和证明都能验证抽奖结果。"),
      QString(),
      QStringLiteral("采集中途停止（点“停止采集”，或微博要求登录、验证）后再点“开始采集”，会问"
                     "是否继续：“继续”接着采集余下的部分，表格包含前后两次采到的全部用户；"
                     "“重新开始”从头采集；“取消”什么也不做，表格和抽奖结果保持不变。"),
      QString(),
      QStringLiteral("“统计”页用四张图表显示最近一次采集（刚完成的或中途停止的）：参与时间分布、"
                     "IP属地分布、最活跃的参与者和采集覆盖（各微博各区采到的条数与微博自己的计数，"
                     "颜色表示列表为何结束）。“打开采集记录…”可以一次打开几份采集记录一起统计。"),
      QStringLiteral("每张图表下的“保存图片…”，或在图表上点右键，可把它存为 PNG 或 SVG 图片。"),
  };
  // join puts one break between each pair of lines and none after the last; for example, {"a", "",
  // "b"} gives "a\n\nb". An empty entry at the end of the list would therefore show as a trailing
  // break.
  return lines.join(QLatin1Char('\n'));
}

}  // namespace ui
