/*
 * Constants are grouped by the page's three group boxes: collecting participants, the participant
 * table with its count and export button, and the draw with its inputs, result list and proof
 * button. The names are plain literals, so a widget must be given exactly the same text as its
 * objectName for a lookup by these constants to find it.
 */
#pragma once

// The Qt object names of the participants page's controls: code and tests find each control by
// one of these.

namespace ui::names {

inline constexpr char kParticipantsCollectGroup[] = "分组框参与者采集";
// An array of three pointers to literals, one name per check box, so code that indexes it must
// stay below three.
inline constexpr const char* kParticipantsKindBoxes[] = {"选择框采集评论", "选择框采集转发",
                                                         "选择框采集点赞"};
inline constexpr char kParticipantsSourceNote[] = "标签参与者来源";
inline constexpr char kParticipantsStartButton[] = "按钮采集参与者";

inline constexpr char kParticipantsGroup[] = "分组框参与者";
inline constexpr char kParticipantsTable[] = "表格参与者";
inline constexpr char kParticipantsCount[] = "标签参与者行数";
inline constexpr char kParticipantsExportButton[] = "按钮导出表格";

inline constexpr char kDrawGroup[] = "分组框抽奖";
inline constexpr char kDrawWinners[] = "编辑框中奖人数";
inline constexpr char kDrawSeed[] = "编辑框种子";
// Three check-box names, as in kParticipantsKindBoxes; code that indexes it must also stay below
// three.
inline constexpr const char* kDrawRequiredBoxes[] = {"选择框必须评论", "选择框必须转发",
                                                     "选择框必须点赞"};
inline constexpr char kDrawMinPosts[] = "编辑框最少微博数";
inline constexpr char kDrawExcluded[] = "编辑框排除ID";
inline constexpr char kDrawButton[] = "按钮抽奖";
inline constexpr char kDrawWinnerList[] = "编辑框中奖者";
inline constexpr char kDrawProofButton[] = "按钮保存证明";

}  // namespace ui::names
