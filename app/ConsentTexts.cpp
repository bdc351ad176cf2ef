// One row of five per language in the order of the language index. The paragraphs wrap inside the
// board's content plate; Thai, written without spaces between words, has a space between its
// phrases so that its lines break there and never inside a word. Where the paragraph names the
// settings button that reopens the consent board it uses that button's own words.

#include "app/ConsentTexts.h"

// clang-format off
const char* const g_cConsentLangDesc[kLanguageCount * kConsentTextCount] = {
    // 0 Korean
    "개인정보 보호",
    "당사와 파트너사는 맞춤형 광고를 보여 드리고, 게임 이용 방식을 분석하여 게임을 개선하기 위해 "
    "기기의 데이터를 사용합니다. 이 선택은 언제든지 설정의 ‘개인정보 옵션’에서 변경할 수 있습니다.",
    "동의를 철회할까요?",
    "더 이상 맞춤형 광고와 분석에 데이터를 사용하지 않습니다. 게임이 지금 종료되며, "
    "다음에 게임을 시작할 때 다시 확인합니다.",
    "자세히 보기",

    // 1 English
    "Your Privacy",
    "We and our partners use data from your device to show you personalised ads and to learn how the "
    "game is played, so that we can make it better. You can change your choice at any time in Settings, "
    "under “Privacy Options”.",
    "Withdraw Consent?",
    "We will no longer use your data for personalised ads and analytics. The game closes now and asks "
    "you again the next time you start it.",
    "Learn more",

    // 2 Japanese
    "プライバシーについて",
    "当社とパートナーは、パーソナライズ広告の表示と、ゲームの遊ばれ方の分析による改善のために、"
    "お使いの端末のデータを利用します。この選択は、設定の「プライバシー設定」からいつでも変更できます。",
    "同意を取り消しますか？",
    "パーソナライズ広告と分析にデータを使用しなくなります。ゲームはすぐに終了し、"
    "次回の起動時にもう一度確認します。",
    "詳しく見る",

    // 3 Chinese (traditional)
    "您的隱私",
    "我們與合作夥伴會使用您裝置上的資料，為您顯示個人化廣告，並分析遊戲的遊玩方式以改善遊戲。"
    "您隨時可以在「設定」的「隱私權選項」中變更這項選擇。",
    "要撤回同意嗎？",
    "我們將不再把您的資料用於個人化廣告與分析。遊戲會立即關閉，並在您下次啟動時再次詢問。",
    "瞭解詳情",

    // 4 Spanish
    "Tu privacidad",
    "Nosotros y nuestros socios usamos datos de tu dispositivo para mostrarte anuncios personalizados y "
    "saber cómo se juega, para así mejorar el juego. Puedes cambiar tu elección cuando quieras en Ajustes, "
    "en «Opciones de privacidad».",
    "¿Retirar el consentimiento?",
    "Dejaremos de usar tus datos para anuncios personalizados y análisis. El juego se cerrará ahora y "
    "volverá a preguntarte la próxima vez que lo abras.",
    "Saber más",

    // 5 Russian
    "Конфиденциальность",
    "Мы и наши партнёры используем данные вашего устройства, чтобы показывать персонализированную рекламу "
    "и изучать, как проходит игра, и делать её лучше. Изменить свой выбор можно в любое время "
    "в настройках, в разделе «Конфиденциальность».",
    "Отозвать согласие?",
    "Мы перестанем использовать ваши данные для персонализированной рекламы и аналитики. Игра сейчас "
    "закроется и снова спросит вас при следующем запуске.",
    "Подробнее",

    // 6 Portuguese
    "Sua privacidade",
    "Nós e nossos parceiros usamos dados do seu dispositivo para mostrar anúncios personalizados e "
    "entender como o jogo é jogado, para podermos melhorá-lo. Você pode mudar sua escolha a qualquer "
    "momento em Configurações, em “Opções de privacidade”.",
    "Retirar o consentimento?",
    "Deixaremos de usar seus dados para anúncios personalizados e análises. O jogo será fechado agora e "
    "perguntará de novo na próxima vez que você abri-lo.",
    "Saiba mais",

    // 7 French (a no-break space before "?" and inside the guillemets, as French sets them)
    "Votre vie privée",
    "Nos partenaires et nous utilisons les données de votre appareil pour vous montrer des publicités "
    "personnalisées et comprendre comment le jeu est utilisé, afin de l'améliorer. Vous pouvez modifier "
    "votre choix à tout moment dans les Paramètres, sous « Confidentialité ».",
    "Retirer votre consentement ?",
    "Nous n'utiliserons plus vos données pour la publicité personnalisée et les statistiques. Le jeu va "
    "se fermer et vous reposera la question au prochain lancement.",
    "En savoir plus",

    // 8 German
    "Deine Privatsphäre",
    "Wir und unsere Partner nutzen Daten deines Geräts, um dir personalisierte Werbung zu zeigen und zu "
    "verstehen, wie das Spiel gespielt wird, damit wir es verbessern können. Du kannst deine Wahl "
    "jederzeit in den Einstellungen unter „Datenschutz“ ändern.",
    "Einwilligung widerrufen?",
    "Wir nutzen deine Daten dann nicht mehr für personalisierte Werbung und Analysen. Das Spiel wird "
    "jetzt beendet und fragt dich beim nächsten Start erneut.",
    "Mehr erfahren",

    // 9 Chinese (simplified)
    "您的隐私",
    "我们和合作伙伴会使用您设备上的数据，为您展示个性化广告，并分析游戏的玩法以改进游戏。"
    "您可以随时在“设置”的“隐私选项”中更改此选择。",
    "要撤回同意吗？",
    "我们将不再把您的数据用于个性化广告和分析。游戏将立即关闭，并在您下次启动时再次询问。",
    "了解详情",

    // 10 Italian
    "La tua privacy",
    "Noi e i nostri partner usiamo i dati del tuo dispositivo per mostrarti annunci personalizzati e "
    "capire come si gioca, così da migliorare il gioco. Puoi cambiare la tua scelta in qualsiasi momento "
    "nelle Impostazioni, alla voce «Opzioni privacy».",
    "Revocare il consenso?",
    "Non useremo più i tuoi dati per annunci personalizzati e analisi. Il gioco ora si chiuderà e te lo "
    "chiederà di nuovo al prossimo avvio.",
    "Scopri di più",

    // 11 Thai
    "ความเป็นส่วนตัวของคุณ",
    "เราและพันธมิตรใช้ข้อมูลจากอุปกรณ์ของคุณ เพื่อแสดงโฆษณาที่ตรงกับความสนใจของคุณ "
    "และวิเคราะห์การเล่น เพื่อปรับปรุงเกมให้ดียิ่งขึ้น "
    "คุณเปลี่ยนตัวเลือกนี้ได้ทุกเมื่อ ที่ “ความเป็นส่วนตัว” ในการตั้งค่า",
    "ถอนความยินยอมหรือไม่",
    "เราจะไม่ใช้ข้อมูลของคุณ สำหรับโฆษณาที่ตรงกับความสนใจ และการวิเคราะห์อีกต่อไป "
    "เกมจะปิดลงทันที และจะถามคุณอีกครั้ง เมื่อคุณเริ่มเกมครั้งถัดไป",
    "ดูเพิ่มเติม",

    // 12 Indonesian
    "Privasi Anda",
    "Kami dan mitra kami menggunakan data dari perangkat Anda untuk menampilkan iklan yang "
    "dipersonalisasi dan mempelajari cara game dimainkan, agar kami dapat menyempurnakannya. Anda dapat "
    "mengubah pilihan ini kapan saja di Pengaturan, pada “Opsi privasi”.",
    "Tarik persetujuan?",
    "Kami tidak akan lagi menggunakan data Anda untuk iklan yang dipersonalisasi dan analisis. Game akan "
    "ditutup sekarang dan menanyakannya lagi saat Anda membukanya lain kali.",
    "Selengkapnya",

    // 13 Vietnamese
    "Quyền riêng tư của bạn",
    "Chúng tôi và các đối tác sử dụng dữ liệu trên thiết bị của bạn để hiển thị quảng cáo được cá nhân "
    "hóa và tìm hiểu cách trò chơi được chơi, nhằm cải thiện trò chơi. Bạn có thể thay đổi lựa chọn này "
    "bất cứ lúc nào trong Cài đặt, mục “Quyền riêng tư”.",
    "Rút lại sự đồng ý?",
    "Chúng tôi sẽ không dùng dữ liệu của bạn cho quảng cáo cá nhân hóa và phân tích nữa. Trò chơi sẽ "
    "đóng ngay bây giờ và hỏi lại bạn vào lần khởi động tiếp theo.",
    "Tìm hiểu thêm",

    // 14 Hindi
    "आपकी गोपनीयता",
    "हम और हमारे साझेदार आपके डिवाइस के डेटा का उपयोग आपकी रुचि के अनुसार विज्ञापन दिखाने और "
    "यह समझने के लिए करते हैं कि गेम कैसे खेला जाता है, ताकि हम इसे बेहतर बना सकें। आप अपना विकल्प "
    "कभी भी सेटिंग्स में “गोपनीयता विकल्प” से बदल सकते हैं।",
    "सहमति वापस लें?",
    "हम आपके डेटा का उपयोग रुचि-आधारित विज्ञापनों और विश्लेषण के लिए नहीं करेंगे। गेम अभी बंद हो "
    "जाएगा और अगली बार शुरू करने पर आपसे फिर से पूछेगा।",
    "और जानें",

    // 15 Turkish
    "Gizliliğiniz",
    "Biz ve iş ortaklarımız, size kişiselleştirilmiş reklamlar göstermek ve oyunun nasıl oynandığını "
    "anlayıp oyunu geliştirmek için cihazınızdaki verileri kullanırız. Seçiminizi istediğiniz zaman "
    "Ayarlar'daki “Gizlilik seçenekleri” bölümünden değiştirebilirsiniz.",
    "Onay geri çekilsin mi?",
    "Verileriniz artık kişiselleştirilmiş reklamlar ve analiz için kullanılmayacak. Oyun şimdi kapanacak "
    "ve bir sonraki açılışta size yeniden soracak.",
    "Ayrıntılar",
};
// clang-format on

namespace {
// Row of the fallback language. It has to match the place of the English block in the table: rows
// are found by position alone, so a language inserted ahead of English would become the fallback
// without a compile error.
constexpr int kEnglish = 1;
}  // namespace

// Turns a language and a text number into one index of the flat table, 16 rows of 5 texts or 80
// pointers. The two arguments fail in different ways: a bad text number gives an empty string, a
// bad language gives the same text in English. The result is not null while every row holds its
// five texts, and it points to a string literal, so it stays valid for the whole run and a caller
// must neither free it nor write to it.
const char* consentText(int k, int language) {
    // The text number is checked on its own because the flat index would hide a bad one. With k =
    // 5 and language 0 the index is 0 * 5 + 5 = 5, inside the table but the English title; with k
    // = -1 and language 1 it is 4, the Korean button caption. This test comes before the language
    // fallback, so a bad k gives "" whatever the language is.
    if (k < 0 || k >= kConsentTextCount) return "";
    // The language is replaced before it is multiplied, so 16 does not lead to index 80, one past
    // the end, and -1 does not lead to a place before the start. Language 16 with k = 0 becomes 1
    // * 5 + 0 = 5, "Your Privacy". Only this call's copy of the argument changes.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    // With both values in range the index runs from 0 to 79. The withdrawal paragraph in German is
    // k = 3 of language 8, so 8 * 5 + 3 = 43. The five texts of a row must keep the order of the
    // ConsentText values. A long paragraph is several adjacent literals that the compiler joins
    // into one element, so commas and not source lines separate the texts: a lost comma would
    // merge two texts, move every later one down by one index and leave the last pointer null.
    return g_cConsentLangDesc[language * kConsentTextCount + k];
}

// Reads ex_cLanguage anew at each call, so a text fetched before the language changes stays in the
// old language until its owner asks again. Before the host's language has been taken over, the
// variable holds its start value 1 and the texts are English.
const char* consentText(int k) {
    // The signed char widens to int and picks the two-argument overload, which does the range
    // checks for both values. A negative language therefore ends in English here too.
    return consentText(k, ex_cLanguage);
}
