#pragma once
// The codes shared by the modal notice and the short notice. Code 2 (the server connection is
// lost) is the game's way back: closing it returns to "LoginScene". 10 to 12 are reserved.

enum NoticePopupCodeState {
    스태미너부족 = 0,
    아이템부족 = 1,
    서버와접속끊어짐 = 2,
    응답실패 = 3,
    재화부족 = 4,
    데이터저장완료 = 5,
    로그인실패 = 6,
    계정연동완료 = 7,
    잘못된요청 = 8,
    이미가입된계정 = 9,
    아티팩트장착알림 = 13,
    아이템이없음 = 14,
    메일이없음 = 15,
    도전불가 = 16
};
