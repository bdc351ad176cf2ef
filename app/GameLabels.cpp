// One row per language in the order of the language index, one column per GameLabel. Labels sit
// on buttons about 180 to 340 points wide, so each translation is the short form a game uses.

#include "app/GameLabels.h"

#include "app/GameGlobals.h"
#include "engine/ui/FontRasterizer.h"

namespace {

// clang-format off
const char* const kLabels[kLanguageCount][kGameLabelCount] = {
    // 0 Korean
    {"예", "아니요", "확인", "구매", "닫기", "시작", "동의", "동의 안 함", "다음", "다시 하기", "메뉴", "나가기",
     "다시 시작", "계속하기", "설정", "소리 켜짐", "소리 꺼짐", "일시 정지", "완성", "회전", "가이드 없음", "시간",
     "최고 기록", "힌트", "%d조각", "조각 수 선택",
     "플레이", "챌린지", "온라인 대전", "업적", "더 많은 게임", "순위표", "출석 보너스", "게임 평가하기", "무료 루비", "페이스북 페이지", "개인정보 옵션", "그림", "더 보기", "내 사진", "동의합니다", "로그인", "로그아웃", "카메라", "갤러리", "사진 추가"},
    // 1 English
    {"YES", "NO", "OK", "BUY", "Close", "START", "Agree", "Disagree", "Next", "Retry", "Menu", "Quit",
     "Restart", "Continue", "Settings", "Sound: ON", "Sound: OFF", "Paused", "Clear", "Rotation", "No Guide", "Time",
     "Best Time", "Hints", "%d Pieces", "Choose Pieces",
     "PLAY", "CHALLENGE", "ONLINE MATCH", "Achievements", "More Games", "Leaderboard", "Daily Bonus", "Rate This Game", "Free Rubies", "Our Facebook Page", "Privacy Options", "Pictures", "More", "My Photos", "I Agree", "Sign In", "Sign Out", "Camera", "Gallery", "Add a Photo"},
    // 2 Japanese
    {"はい", "いいえ", "OK", "購入", "閉じる", "スタート", "同意する", "同意しない", "次へ", "リトライ", "メニュー",
     "やめる", "やり直す", "続ける", "設定", "サウンド オン", "サウンド オフ", "一時停止", "クリア", "回転",
     "ガイドなし", "タイム", "ベストタイム", "ヒント", "%dピース", "ピース数を選ぶ",
     "プレイ", "チャレンジ", "オンライン対戦", "実績", "ほかのゲーム", "ランキング", "ログインボーナス", "ゲームを評価", "無料ルビー", "公式Facebookページ", "プライバシー設定", "ピクチャー", "もっと", "マイフォト", "同意します", "ログイン", "ログアウト", "カメラ", "ギャラリー", "写真を追加"},
    // 3 Chinese (traditional)
    {"是", "否", "確定", "購買", "關閉", "開始", "同意", "不同意", "下一個", "重試", "選單", "離開", "重新開始",
     "繼續", "設定", "音效：開", "音效：關", "已暫停", "完成", "旋轉", "無參考線", "時間", "最佳時間", "提示",
     "%d 片", "選擇片數",
     "開始遊戲", "挑戰", "線上對戰", "成就", "更多遊戲", "排行榜", "每日獎勵", "為遊戲評分", "免費紅寶石", "我們的 Facebook 專頁", "隱私權選項", "圖片", "更多", "我的照片", "我同意", "登入", "登出", "相機", "相簿", "新增照片"},
    // 4 Spanish
    {"Sí", "No", "Aceptar", "Comprar", "Cerrar", "Empezar", "Acepto", "No acepto", "Siguiente", "Reintentar", "Menú",
     "Salir", "Reiniciar", "Continuar", "Ajustes", "Sonido: sí", "Sonido: no", "En pausa", "Completado", "Rotación",
     "Sin guía", "Tiempo", "Mejor tiempo", "Pistas", "%d piezas", "Elige las piezas",
     "JUGAR", "DESAFÍO", "PARTIDA ONLINE", "Logros", "Más juegos", "Clasificación", "Bono diario", "Valora el juego", "Rubíes gratis", "Nuestra página de Facebook", "Opciones de privacidad", "Imágenes", "Más", "Mis fotos", "Estoy de acuerdo", "Iniciar sesión", "Cerrar sesión", "Cámara", "Galería", "Añadir foto"},
    // 5 Russian
    {"Да", "Нет", "ОК", "Купить", "Закрыть", "Начать", "Согласен", "Не согласен", "Далее", "Ещё раз", "Меню",
     "Выйти", "Заново", "Продолжить", "Настройки", "Звук: вкл.", "Звук: выкл.", "Пауза", "Собрано", "Поворот",
     "Без сетки", "Время", "Лучшее время", "Подсказки", "%d фрагментов", "Число фрагментов",
     "ИГРАТЬ", "ИСПЫТАНИЕ", "ИГРА ПО СЕТИ", "Достижения", "Другие игры", "Рейтинг", "Ежедневный бонус", "Оценить игру", "Бесплатные рубины", "Мы в Facebook", "Конфиденциальность", "Картинки", "Ещё", "Мои фото", "Я согласен", "Войти", "Выйти", "Камера", "Галерея", "Добавить фото"},
    // 6 Portuguese
    {"Sim", "Não", "OK", "Comprar", "Fechar", "Começar", "Concordo", "Não concordo", "Próximo", "Repetir", "Menu",
     "Sair", "Reiniciar", "Continuar", "Configurações", "Som: ligado", "Som: desligado", "Pausado", "Concluído",
     "Rotação", "Sem guia", "Tempo", "Melhor tempo", "Dicas", "%d peças", "Escolha as peças",
     "JOGAR", "DESAFIO", "PARTIDA ONLINE", "Conquistas", "Mais jogos", "Classificação", "Bônus diário", "Avalie o jogo", "Rubis grátis", "Nossa página no Facebook", "Opções de privacidade", "Imagens", "Mais", "Minhas fotos", "Eu concordo", "Entrar", "Sair", "Câmera", "Galeria", "Adicionar foto"},
    // 7 French
    {"Oui", "Non", "OK", "Acheter", "Fermer", "Commencer", "J'accepte", "Je refuse", "Suivant", "Rejouer", "Menu",
     "Quitter", "Recommencer", "Continuer", "Paramètres", "Son : activé", "Son : coupé", "Pause", "Terminé",
     "Rotation", "Sans guide", "Temps", "Meilleur temps", "Indices", "%d pièces", "Choisir les pièces",
     "JOUER", "DÉFI", "MATCH EN LIGNE", "Succès", "Plus de jeux", "Classement", "Bonus du jour", "Noter le jeu", "Rubis gratuits", "Notre page Facebook", "Confidentialité", "Images", "Plus", "Mes photos", "J'accepte", "Connexion", "Déconnexion", "Appareil photo", "Galerie", "Ajouter une photo"},
    // 8 German
    {"Ja", "Nein", "OK", "Kaufen", "Schließen", "Start", "Zustimmen", "Ablehnen", "Weiter", "Nochmal", "Menü",
     "Beenden", "Neu starten", "Fortsetzen", "Einstellungen", "Ton: an", "Ton: aus", "Pause", "Geschafft", "Drehung",
     "Ohne Raster", "Zeit", "Bestzeit", "Tipps", "%d Teile", "Teile wählen",
     "SPIELEN", "HERAUSFORDERUNG", "ONLINE-MATCH", "Erfolge", "Mehr Spiele", "Bestenliste", "Tagesbonus", "Spiel bewerten", "Gratis-Rubine", "Unsere Facebook-Seite", "Datenschutz", "Bilder", "Mehr", "Meine Fotos", "Ich stimme zu", "Anmelden", "Abmelden", "Kamera", "Galerie", "Foto hinzufügen"},
    // 9 Chinese (simplified)
    {"是", "否", "确定", "购买", "关闭", "开始", "同意", "不同意", "下一个", "重试", "菜单", "退出", "重新开始",
     "继续", "设置", "音效：开", "音效：关", "已暂停", "完成", "旋转", "无参考线", "时间", "最佳时间", "提示",
     "%d 片", "选择片数",
     "开始游戏", "挑战", "在线对战", "成就", "更多游戏", "排行榜", "每日奖励", "为游戏评分", "免费红宝石", "我们的 Facebook 主页", "隐私选项", "图片", "更多", "我的照片", "我同意", "登录", "退出登录", "相机", "相册", "添加照片"},
    // 10 Italian
    {"Sì", "No", "OK", "Compra", "Chiudi", "Inizia", "Accetto", "Rifiuto", "Avanti", "Riprova", "Menu", "Esci",
     "Ricomincia", "Continua", "Impostazioni", "Audio: sì", "Audio: no", "In pausa", "Completato", "Rotazione",
     "Senza guida", "Tempo", "Miglior tempo", "Suggerimenti", "%d pezzi", "Scegli i pezzi",
     "GIOCA", "SFIDA", "PARTITA ONLINE", "Obiettivi", "Altri giochi", "Classifica", "Bonus giornaliero", "Valuta il gioco", "Rubini gratis", "La nostra pagina Facebook", "Opzioni privacy", "Immagini", "Altro", "Le mie foto", "Accetto", "Accedi", "Esci", "Fotocamera", "Galleria", "Aggiungi foto"},
    // 11 Thai
    {"ใช่", "ไม่", "ตกลง", "ซื้อ", "ปิด", "เริ่ม", "ยอมรับ", "ไม่ยอมรับ", "ถัดไป", "ลองอีกครั้ง", "เมนู", "ออก",
     "เริ่มใหม่", "เล่นต่อ", "ตั้งค่า", "เสียง: เปิด", "เสียง: ปิด", "หยุดชั่วคราว", "สำเร็จ", "หมุน", "ไม่มีเส้นนำ",
     "เวลา", "เวลาดีที่สุด", "คำใบ้", "%d ชิ้น", "เลือกจำนวนชิ้น",
     "เล่น", "ท้าทาย", "แข่งออนไลน์", "ความสำเร็จ", "เกมอื่น ๆ", "กระดานผู้นำ", "โบนัสรายวัน", "ให้คะแนนเกม", "ทับทิมฟรี", "เพจ Facebook ของเรา", "ความเป็นส่วนตัว", "รูปภาพ", "เพิ่มเติม", "รูปของฉัน", "ฉันยอมรับ", "เข้าสู่ระบบ", "ออกจากระบบ", "กล้อง", "แกลเลอรี", "เพิ่มรูปภาพ"},
    // 12 Indonesian
    {"Ya", "Tidak", "OK", "Beli", "Tutup", "Mulai", "Setuju", "Tidak setuju", "Lanjut", "Ulangi", "Menu", "Keluar",
     "Mulai ulang", "Lanjutkan", "Pengaturan", "Suara: nyala", "Suara: mati", "Dijeda", "Selesai", "Rotasi",
     "Tanpa panduan", "Waktu", "Waktu terbaik", "Petunjuk", "%d keping", "Pilih jumlah keping",
     "MAIN", "TANTANGAN", "LAGA ONLINE", "Prestasi", "Game lainnya", "Papan peringkat", "Bonus harian", "Beri nilai game", "Rubi gratis", "Halaman Facebook kami", "Opsi privasi", "Gambar", "Lainnya", "Foto saya", "Saya setuju", "Masuk", "Keluar", "Kamera", "Galeri", "Tambah foto"},
    // 13 Vietnamese
    {"Có", "Không", "OK", "Mua", "Đóng", "Bắt đầu", "Đồng ý", "Không đồng ý", "Tiếp", "Thử lại", "Menu", "Thoát",
     "Chơi lại", "Tiếp tục", "Cài đặt", "Âm thanh: bật", "Âm thanh: tắt", "Tạm dừng", "Hoàn thành", "Xoay",
     "Không lưới", "Thời gian", "Kỷ lục", "Gợi ý", "%d mảnh", "Chọn số mảnh",
     "CHƠI", "THỬ THÁCH", "ĐẤU TRỰC TUYẾN", "Thành tích", "Trò chơi khác", "Bảng xếp hạng", "Thưởng hằng ngày", "Đánh giá trò chơi", "Hồng ngọc miễn phí", "Trang Facebook", "Quyền riêng tư", "Hình ảnh", "Thêm", "Ảnh của tôi", "Tôi đồng ý", "Đăng nhập", "Đăng xuất", "Máy ảnh", "Thư viện", "Thêm ảnh"},
    // 14 Hindi
    {"हाँ", "नहीं", "ठीक है", "खरीदें", "बंद करें", "शुरू करें", "सहमत", "असहमत", "आगे", "फिर से", "मेनू", "छोड़ें",
     "नए सिरे से", "जारी रखें", "सेटिंग्स", "ध्वनि: चालू", "ध्वनि: बंद", "रुका हुआ", "पूरा", "घुमाव", "गाइड नहीं",
     "समय", "सबसे अच्छा समय", "संकेत", "%d टुकड़े", "टुकड़े चुनें",
     "खेलें", "चुनौती", "ऑनलाइन मुकाबला", "उपलब्धियाँ", "और गेम", "लीडरबोर्ड", "दैनिक बोनस", "गेम को रेट करें", "मुफ़्त रूबी", "हमारा Facebook पेज", "गोपनीयता विकल्प", "चित्र", "और", "मेरी फ़ोटो", "मैं सहमत हूँ", "साइन इन", "साइन आउट", "कैमरा", "गैलरी", "फ़ोटो जोड़ें"},
    // 15 Turkish
    {"Evet", "Hayır", "Tamam", "Satın al", "Kapat", "Başla", "Kabul et", "Reddet", "Sonraki", "Tekrar", "Menü",
     "Çık", "Yeniden başla", "Devam et", "Ayarlar", "Ses: açık", "Ses: kapalı", "Duraklatıldı", "Tamamlandı",
     "Döndürme", "Kılavuz yok", "Süre", "En iyi süre", "İpuçları", "%d parça", "Parça sayısını seç",
     "OYNA", "MEYDAN OKUMA", "ÇEVRİMİÇİ MAÇ", "Başarımlar", "Diğer oyunlar", "Sıralama", "Günlük bonus", "Oyunu değerlendir", "Ücretsiz yakut", "Facebook sayfamız", "Gizlilik seçenekleri", "Resimler", "Daha fazla", "Fotoğraflarım", "Kabul ediyorum", "Giriş yap", "Çıkış yap", "Kamera", "Galeri", "Fotoğraf ekle"},
};
// clang-format on

constexpr int kEnglish = 1;

// BCP 47 tags in the same order as the rows of kLabels, so one language index serves both tables
// and a new language needs an entry at the same position in each. Chinese appears twice, told
// apart by script: index 3 is "zh-Hant" for traditional and index 9 is "zh-Hans" for simplified. A
// bare "zh" would lose that difference.
const char* const kLanguageTags[kLanguageCount] = {"ko", "en",      "ja", "zh-Hant", "es", "ru", "pt", "fr",
                                                   "de", "zh-Hans", "it", "th",      "id", "vi", "hi", "tr"};

}  // namespace

// Looks a label up by row and column. A label outside the table gives an empty string and a
// language outside it gives the English row, so the caller gets a usable pointer in both cases. It
// points to a literal that lives for the whole run and must not be freed or changed. A label with
// a number in it comes back with its "%d" still in place; gameLabelWithNumber fills that in.
const char* gameLabel(GameLabel label, int language) {
    // A plain int can be compared with both ends of the column range, including a negative value
    // that was cast to GameLabel.
    const int k = static_cast<int>(label);
    // There is no substitute for an unknown label, so it yields "" rather than a null pointer.
    // gameLabelWithNumber depends on this, since building a std::string from null is undefined.
    if (k < 0 || k >= kGameLabelCount) return "";
    // Runs before the table is indexed, as a row outside 0..15 would read beyond the array.
    // Language 16 or -1 becomes 1, so the player sees English words instead of an empty button.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    // The columns follow the GameLabel values, so a label added to the enumeration needs its text
    // at the same column in all sixteen rows. A row that is one text short still compiles: its
    // last pointer is null and the labels after the gap show their neighbour's words.
    return kLabels[language][k];
}

// The form for the running language. It takes ex_cLanguage at the moment of the call, so a label
// already placed on a button does not follow a later change of language; it has to be fetched and
// set again.
const char* gameLabel(GameLabel label) {
    // The signed char is passed on unchecked because the two-argument form replaces a value
    // outside the table with English.
    return gameLabel(label, ex_cLanguage);
}

// Builds a label that carries a count, in the running language. The translation decides where the
// number stands, since only the marker "%d" is looked for: with 25, "%d Pieces" becomes "25
// Pieces" and the Korean "%d조각" becomes "25조각", without a space. The word itself is not bent to
// the number, so 1 gives "1 Pieces".
std::string gameLabelWithNumber(GameLabel label, int number) {
    // Copies the literal into a string of its own, because the replacement below changes the text
    // and the table must stay as it is.
    std::string text = gameLabel(label);
    // The number goes in by plain replacement: the table's texts are never used as a format.
    if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    // A label without the marker arrives here unchanged, so asking for one with a number is
    // harmless and the number is dropped. Only the first "%d" is replaced, which suits texts that
    // hold one count. The caller owns the returned string.
    return text;
}

// Gives the language tag for a language index, for example "ja" for 2 and "zh-Hans" for 9. The
// fallback is the same as for the labels, so an index outside the table gives "en" and the tag
// agrees with the English words shown in that case.
const char* languageTag(int language) {
    // Both bounds are tested before the index is used, and the result is one of the sixteen
    // literals, so it is not null.
    return kLanguageTags[language >= 0 && language < kLanguageCount ? language : kEnglish];
}

// Hands the running language to the engine's text side, which knows it by tag and not by the
// game's index. GameApp calls this at launch after draining the engine thread queue, because the
// host's language may arrive through that queue; called earlier, it would pass on the start value,
// English. It also comes before the first scene is run, so that scene's text is made with the
// right language set.
void applyTextLanguage() {
    // The tag is worked out once, from the value ex_cLanguage has now. Code that changes the
    // language later has to call this function again, or the labels and the engine's text language
    // would differ.
    engine::setTextLanguage(languageTag(ex_cLanguage));
}
