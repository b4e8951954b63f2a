#pragma once

// The participant table of the simulator's crowd run (--seed 7 --posts 2 --pages 2 --users 4
// --crowd 6, every listing of both posts), worked out by hand from its listings, HOST standing
// for its address: comments and reposts by every one of them in both posts, likes as the likes
// listing repeats no one in a post.

namespace test {

inline constexpr const char* kCrowdTable =
    "\xEF\xBB\xBF昵称,ID,地址,评论,转发,点赞,微博数,首次时间,IP属地\r\n"
    "１２３猫,1228555178,http://HOST/u/1228555178,2,3,1,2,2021-9-7,上海\r\n"
    "Lin-Yu_981,1451848908,http://HOST/u/1451848908,5,2,1,2,2021-5-12,上海\r\n"
    "猫v2,2046879681,http://HOST/u/2046879681,3,6,1,2,2021-1-6,上海\r\n"
    "晴天晴天,1345637705,http://HOST/u/1345637705,1,2,2,2,2023-6-17,上海\r\n"
    "K,2239083771,http://HOST/u/2239083771,2,1,1,2,2021-7-18,上海\r\n"
    "Ａｎｎ老王,1497776197,http://HOST/u/1497776197,1,0,2,2,2021-1-26,上海\r\n";

}  // namespace test
