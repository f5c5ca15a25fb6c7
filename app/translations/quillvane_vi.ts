<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>Alerts</name>
    <message>
        <source>Something went wrong</source>
        <translation>Đã xảy ra lỗi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete “%1” permanently?</source>
        <translation>Xóa vĩnh viễn “%1”?</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n items permanently?</source>
        <translation>
            <numerusform>Xóa vĩnh viễn %n mục?</numerusform>
        </translation>
    </message>
    <message>
        <source>Secrets and history cannot be recovered.</source>
        <translation>Không thể khôi phục các giá trị bí mật và lịch sử của chúng.</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Xóa vĩnh viễn</translation>
    </message>
    <message>
        <source>Export Unencrypted File</source>
        <translation>Xuất tệp không mã hóa</translation>
    </message>
</context>
<context>
    <name>EnvironmentVocabulary</name>
    <message>
        <source>Development</source>
        <translation>Phát triển</translation>
    </message>
    <message>
        <source>Staging</source>
        <translation>Thử nghiệm</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Sản xuất</translation>
    </message>
</context>
<context>
    <name>ErrorDescription</name>
    <message>
        <source>The item could not be found.</source>
        <translation>Không tìm thấy mục này.</translation>
    </message>
    <message>
        <source>The secret value could not be found.</source>
        <translation>Không tìm thấy giá trị bí mật.</translation>
    </message>
    <message>
        <source>Can't write %1: %2</source>
        <translation>Không thể ghi %1: %2</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>Thao tác không thành công.</translation>
    </message>
</context>
<context>
    <name>FieldLabel</name>
    <message>
        <source>Service</source>
        <translation>Dịch vụ</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Môi trường</translation>
    </message>
    <message>
        <source>Account ID</source>
        <translation>Mã tài khoản</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Khóa</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Ghi chú</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Tên người dùng</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mật khẩu</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Máy chủ</translation>
    </message>
    <message>
        <source>Public Key</source>
        <translation>Khóa công khai</translation>
    </message>
    <message>
        <source>Private Key</source>
        <translation>Khóa riêng</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation>Cụm mật khẩu</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Ghi chú</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Tài khoản</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Mã</translation>
    </message>
</context>
<context>
    <name>FieldLabelInSentence</name>
    <message>
        <source>Key</source>
        <translation>khóa</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>mật khẩu</translation>
    </message>
    <message>
        <source>Private Key</source>
        <translation>khóa riêng</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>ghi chú</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>mã</translation>
    </message>
</context>
<context>
    <name>HotKey</name>
    <message>
        <source>Key %1</source>
        <translation>Phím %1</translation>
    </message>
</context>
<context>
    <name>ItemListView</name>
    <message>
        <source>Title</source>
        <translation>Tiêu đề</translation>
    </message>
    <message>
        <source>Last Used</source>
        <translation>Dùng gần nhất</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Ngày tạo</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Hết hạn</translation>
    </message>
</context>
<context>
    <name>KindVocabulary</name>
    <message>
        <source>API Keys</source>
        <translation>Khóa API</translation>
    </message>
    <message>
        <source>Logins</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>SSH Keys</source>
        <translation>Khóa SSH</translation>
    </message>
    <message>
        <source>.env Sets</source>
        <translation>Bộ .env</translation>
    </message>
    <message>
        <source>Secure Notes</source>
        <translation>Ghi chú bảo mật</translation>
    </message>
    <message>
        <source>Recovery Codes</source>
        <translation>Mã khôi phục</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>Khóa API</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>SSH Key</source>
        <translation>Khóa SSH</translation>
    </message>
    <message>
        <source>.env Set</source>
        <translation>Bộ .env</translation>
    </message>
    <message>
        <source>Secure Note</source>
        <translation>Ghi chú bảo mật</translation>
    </message>
    <message>
        <source>Recovery Codes</source>
        <comment>one item of that kind</comment>
        <translation>Mã khôi phục</translation>
    </message>
</context>
<context>
    <name>LoginItemManager</name>
    <message>
        <source>Can't create the folder %1.</source>
        <translation>Không tạo được thư mục %1.</translation>
    </message>
    <message>
        <source>Can't write %1: %2</source>
        <translation>Không ghi được %1: %2</translation>
    </message>
    <message>
        <source>Can't remove %1: %2</source>
        <translation>Không xóa được %1: %2</translation>
    </message>
</context>
<context>
    <name>PassphraseRules</name>
    <message>
        <source>At least %L1 characters.</source>
        <translation>Ít nhất %L1 ký tự.</translation>
    </message>
    <message>
        <source>Too easy to guess — make it longer or mix in more kinds of characters.</source>
        <translation>Quá dễ đoán — hãy dùng cụm dài hơn hoặc trộn thêm nhiều loại ký tự.</translation>
    </message>
    <message>
        <source>The two entries don't match.</source>
        <translation>Hai lần nhập không khớp nhau.</translation>
    </message>
    <message numerus="yes">
        <source>%n bits</source>
        <translation>
            <numerusform>%n bit</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PreferenceChoices</name>
    <message>
        <source>1 minute</source>
        <translation>1 phút</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 phút</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 phút</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 phút</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Không bao giờ</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n giây</numerusform>
        </translation>
    </message>
    <message>
        <source>Every reveal asks</source>
        <translation>Hỏi mỗi lần hiện</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n ngày</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups</source>
        <translation>
            <numerusform>%n bản sao lưu</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectColor</name>
    <message>
        <source>Gray</source>
        <translation>Xám</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Xanh dương</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Xanh lá</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Cam</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Đỏ</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Tím</translation>
    </message>
</context>
<context>
    <name>RelativeTimeText</name>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation>
            <numerusform>%n giây trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n phút trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n giờ trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n ngày trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n weeks ago</source>
        <translation>
            <numerusform>%n tuần trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months ago</source>
        <translation>
            <numerusform>%n tháng trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n years ago</source>
        <translation>
            <numerusform>%n năm trước</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n seconds</source>
        <translation>
            <numerusform>sau %n giây nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minutes</source>
        <translation>
            <numerusform>sau %n phút nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hours</source>
        <translation>
            <numerusform>sau %n giờ nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <translation>
            <numerusform>sau %n ngày nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n weeks</source>
        <translation>
            <numerusform>sau %n tuần nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n months</source>
        <translation>
            <numerusform>sau %n tháng nữa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n years</source>
        <translation>
            <numerusform>sau %n năm nữa</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>hôm qua</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>ngày mai</translation>
    </message>
    <message>
        <source>last week</source>
        <translation>tuần trước</translation>
    </message>
    <message>
        <source>next week</source>
        <translation>tuần sau</translation>
    </message>
    <message>
        <source>last month</source>
        <translation>tháng trước</translation>
    </message>
    <message>
        <source>next month</source>
        <translation>tháng sau</translation>
    </message>
    <message>
        <source>last year</source>
        <translation>năm ngoái</translation>
    </message>
    <message>
        <source>next year</source>
        <translation>năm sau</translation>
    </message>
    <message>
        <source>now</source>
        <translation>bây giờ</translation>
    </message>
</context>
<context>
    <name>SettingsSection</name>
    <message>
        <source>General</source>
        <translation>Chung</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Bảo mật</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sao lưu</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Giao diện</translation>
    </message>
</context>
<context>
    <name>SidebarVocabulary</name>
    <message>
        <source>All Items</source>
        <translation>Tất cả mục</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Yêu thích</translation>
    </message>
    <message>
        <source>Recently Used</source>
        <translation>Dùng gần đây</translation>
    </message>
    <message>
        <source>Expiring Soon</source>
        <translation>Sắp hết hạn</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Thùng rác</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Cài đặt</translation>
    </message>
</context>
<context>
    <name>StartupAlert</name>
    <message>
        <source>Quillvane can't open the vault</source>
        <translation>Quillvane không mở được kho bí mật</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
</context>
<context>
    <name>ThemePreference</name>
    <message>
        <source>System</source>
        <translation>Hệ thống</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Sáng</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Tối</translation>
    </message>
</context>
<context>
    <name>VaultSealerChoice</name>
    <message>
        <source>unlock your vault</source>
        <translation>mở khóa kho bí mật của bạn</translation>
    </message>
    <message>
        <source>This computer has no TPM 2.0 security chip that Quillvane can use. Quillvane keeps its vault key in that chip.</source>
        <translation>Máy tính này không có chip bảo mật TPM 2.0 nào mà Quillvane dùng được. Quillvane giữ khóa của kho bí mật trong chip đó.</translation>
    </message>
    <message>
        <source>Can't access the TPM master key: %1</source>
        <translation>Không truy cập được khóa chủ trong TPM: %1</translation>
    </message>
</context>
<context>
    <name>quillvane::AppMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Tệp</translation>
    </message>
    <message>
        <source>New Item…</source>
        <translation>Mục mới…</translation>
    </message>
    <message>
        <source>New Item from Clipboard…</source>
        <translation>Mục mới từ khay nhớ tạm…</translation>
    </message>
    <message>
        <source>Lock Vault</source>
        <translation>Khóa kho</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Sửa</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Tìm</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Cài đặt…</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>&amp;Mục</translation>
    </message>
    <message>
        <source>Copy Username</source>
        <translation>Sao chép tên người dùng</translation>
    </message>
    <message>
        <source>Copy URL</source>
        <translation>Sao chép URL</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Sửa…</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Xóa vĩnh viễn</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Xem</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Trợ &amp;giúp</translation>
    </message>
    <message>
        <source>About Quillvane</source>
        <translation>Giới thiệu Quillvane</translation>
    </message>
    <message>
        <source>Quillvane</source>
        <translation>Quillvane</translation>
    </message>
    <message>
        <source>Keeps a developer's secrets: API keys, logins, SSH keys, .env sets, secure notes and recovery codes. Each value is sealed with a key held by this computer's TPM.</source>
        <translation>Lưu giữ bí mật của lập trình viên: khóa API, thông tin đăng nhập, khóa SSH, bộ .env, ghi chú bảo mật và mã khôi phục. Mỗi giá trị được niêm phong bằng một khóa do TPM của máy tính này nắm giữ.</translation>
    </message>
</context>
<context>
    <name>quillvane::AppTrayIcon</name>
    <message>
        <source>Quillvane — locked</source>
        <translation>Quillvane — đã khóa</translation>
    </message>
    <message>
        <source>Quillvane — unlocked</source>
        <translation>Quillvane — đã mở khóa</translation>
    </message>
    <message>
        <source>Show Quillvane</source>
        <translation>Hiện Quillvane</translation>
    </message>
    <message>
        <source>Unlock…</source>
        <translation>Mở khóa…</translation>
    </message>
    <message>
        <source>Lock Now</source>
        <translation>Khóa ngay</translation>
    </message>
    <message>
        <source>Quit Quillvane</source>
        <translation>Thoát Quillvane</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Cài đặt…</translation>
    </message>
</context>
<context>
    <name>quillvane::AppearanceSettingsPage</name>
    <message>
        <source>Appearance</source>
        <translation>Giao diện</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Chủ đề</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Ngôn ngữ</translation>
    </message>
</context>
<context>
    <name>quillvane::BackupManager</name>
    <message>
        <source>This backup uses format version %L1, which this app can't read.</source>
        <translation>Bản sao lưu này dùng định dạng phiên bản %L1, ứng dụng này không đọc được.</translation>
    </message>
    <message>
        <source>That is not a Quillvane backup file.</source>
        <translation>Đó không phải là tệp sao lưu của Quillvane.</translation>
    </message>
    <message>
        <source>Wrong passphrase, or the file is damaged.</source>
        <translation>Sai cụm mật khẩu, hoặc tệp đã bị hỏng.</translation>
    </message>
    <message>
        <source>The passphrase must be at least %L1 characters.</source>
        <translation>Cụm mật khẩu phải có ít nhất %L1 ký tự.</translation>
    </message>
    <message>
        <source>Can't read %1: %2</source>
        <translation>Không đọc được %1: %2</translation>
    </message>
    <message>
        <source>Can't write %1: %2</source>
        <translation>Không ghi được %1: %2</translation>
    </message>
    <message>
        <source>Can't list the folder %1: %2</source>
        <translation>Không liệt kê được thư mục %1: %2</translation>
    </message>
    <message>
        <source>Can't delete %1: %2</source>
        <translation>Không xóa được %1: %2</translation>
    </message>
    <message>
        <source>The backup's contents could not be read (%1).</source>
        <translation>Không đọc được nội dung của bản sao lưu (%1).</translation>
    </message>
    <message>
        <source>The backup folder is no longer accessible. Choose it again.</source>
        <translation>Không còn truy cập được thư mục sao lưu. Hãy chọn lại thư mục.</translation>
    </message>
    <message>
        <source>Backed up to %1/%2.</source>
        <translation>Đã sao lưu vào %1/%2.</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Dùng thư mục này</translation>
    </message>
    <message>
        <source>Quillvane backups (%1)</source>
        <translation>Bản sao lưu Quillvane (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %Ln items to %1.</source>
        <translation>
            <numerusform>Đã xuất %Ln mục vào %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %Ln items, skipped %L1 that were newer here.</source>
        <translation>
            <numerusform>Đã nhập %Ln mục, bỏ qua %L1 mục mới hơn ở đây.</numerusform>
        </translation>
    </message>
    <message>
        <source>The backup failed for an unknown reason.</source>
        <translation>Sao lưu không thành công vì một lý do không rõ.</translation>
    </message>
    <message>
        <source>The backup holds two items with one id (%1 and %2).</source>
        <translation>Bản sao lưu có hai mục trùng một mã định danh (%1 và %2).</translation>
    </message>
    <message>
        <source>The backup's value at %1 is in a history slot that does not exist (only 0 to %2).</source>
        <translation>Giá trị của bản sao lưu tại %1 nằm ở một ô lịch sử không tồn tại (chỉ có từ 0 đến %2).</translation>
    </message>
    <message>
        <source>The backup holds two values for one field and slot (%1 and %2).</source>
        <translation>Bản sao lưu có hai giá trị cho cùng một trường và ô (%1 và %2).</translation>
    </message>
</context>
<context>
    <name>quillvane::BackupPane</name>
    <message>
        <source>Off</source>
        <translation>Tắt</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Hằng ngày</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Hằng tuần</translation>
    </message>
    <message>
        <source>Backup File</source>
        <translation>Tệp sao lưu</translation>
    </message>
    <message>
        <source>A backup holds every item, its history and the Trash, encrypted with a passphrase of your choosing. Because the vault is bound to this computer's TPM, a backup is the only way to move or recover it.</source>
        <translation>Bản sao lưu chứa mọi mục, lịch sử của chúng và Thùng rác, được mã hóa bằng cụm mật khẩu do bạn chọn. Vì kho bí mật gắn với TPM của máy tính này, bản sao lưu là cách duy nhất để chuyển hoặc khôi phục kho.</translation>
    </message>
    <message>
        <source>Last backup</source>
        <translation>Lần sao lưu gần nhất</translation>
    </message>
    <message>
        <source>Export Now…</source>
        <translation>Xuất ngay…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Nhập…</translation>
    </message>
    <message>
        <source>Scheduled Backups</source>
        <translation>Sao lưu theo lịch</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Lịch</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Thư mục</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Chọn…</translation>
    </message>
    <message>
        <source>Keep the latest</source>
        <translation>Giữ lại mới nhất</translation>
    </message>
    <message>
        <source>Passphrase for this session</source>
        <translation>Cụm mật khẩu cho phiên này</translation>
    </message>
    <message>
        <source>Scheduled backups run right after you unlock the vault, when a backup is due. The passphrase is kept only until the vault locks, so it has to be entered again each session.</source>
        <translation>Sao lưu theo lịch chạy ngay sau khi bạn mở khóa kho bí mật, nếu đã đến hạn. Cụm mật khẩu chỉ được giữ đến khi kho khóa lại, nên phải nhập lại ở mỗi phiên.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Choose a passphrase for this backup</source>
        <translation>Chọn cụm mật khẩu cho bản sao lưu này</translation>
    </message>
    <message>
        <source>Passphrase for scheduled backups</source>
        <translation>Cụm mật khẩu cho sao lưu theo lịch</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Không bao giờ</translation>
    </message>
    <message>
        <source>Not chosen</source>
        <translation>Chưa chọn</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Đã đặt</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Chưa đặt</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Đổi…</translation>
    </message>
    <message>
        <source>Set…</source>
        <translation>Đặt…</translation>
    </message>
</context>
<context>
    <name>quillvane::CodeListEditor</name>
    <message>
        <source>Codes</source>
        <translation>Mã</translation>
    </message>
    <message>
        <source>Paste the new set. The old codes are replaced when you save.</source>
        <translation>Dán bộ mã mới. Các mã cũ sẽ được thay thế khi bạn lưu.</translation>
    </message>
    <message>
        <source>One code per line, or the provider's .txt file as is. Mark used codes with [x].</source>
        <translation>Mỗi dòng một mã, hoặc dán nguyên tệp .txt của nhà cung cấp. Đánh dấu mã đã dùng bằng [x].</translation>
    </message>
    <message>
        <source>Import from File…</source>
        <translation>Nhập từ tệp…</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Dán</translation>
    </message>
    <message>
        <source>No codes found</source>
        <translation>Không tìm thấy mã nào</translation>
    </message>
    <message numerus="yes">
        <source>%n codes found</source>
        <translation>
            <numerusform>Tìm thấy %n mã</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n codes found · %1 marked used</source>
        <translation>
            <numerusform>Tìm thấy %n mã · %1 mã đã đánh dấu dùng</numerusform>
        </translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Tệp văn bản (*.txt);;Mọi tệp (*)</translation>
    </message>
</context>
<context>
    <name>quillvane::CopyToast</name>
    <message>
        <source>Copy notice</source>
        <translation>Thông báo sao chép</translation>
    </message>
    <message>
        <source>Copied — clears in %1s</source>
        <translation>Đã sao chép — xóa sau %1 giây</translation>
    </message>
</context>
<context>
    <name>quillvane::DesktopFacilitiesModel</name>
    <message>
        <source>Idle time</source>
        <translation>Thời gian không hoạt động</translation>
    </message>
    <message>
        <source>“Lock after inactivity” has no effect: the vault locks only by hand and on the other signals.</source>
        <translation>“Khóa sau khi không hoạt động” không có tác dụng: kho bí mật chỉ khóa khi bạn tự khóa hoặc theo các tín hiệu khác.</translation>
    </message>
    <message>
        <source>Sleep signal</source>
        <translation>Tín hiệu ngủ</translation>
    </message>
    <message>
        <source>The vault doesn't lock when the computer goes to sleep.</source>
        <translation>Kho bí mật không tự khóa khi máy tính chuyển sang chế độ ngủ.</translation>
    </message>
    <message>
        <source>Screen-lock signal</source>
        <translation>Tín hiệu khóa màn hình</translation>
    </message>
    <message>
        <source>The vault doesn't lock when the screen locks.</source>
        <translation>Kho bí mật không tự khóa khi màn hình bị khóa.</translation>
    </message>
    <message>
        <source>Tray icon</source>
        <translation>Biểu tượng khay hệ thống</translation>
    </message>
    <message>
        <source>No tray menu: closing the window minimises it instead of hiding it.</source>
        <translation>Không có trình đơn ở khay hệ thống: đóng cửa sổ sẽ thu nhỏ nó thay vì ẩn đi.</translation>
    </message>
    <message>
        <source>Global shortcut</source>
        <translation>Phím tắt toàn cục</translation>
    </message>
    <message>
        <source>The quick-search shortcut works only as a custom shortcut of the desktop (see Quick Search).</source>
        <translation>Phím tắt tìm nhanh chỉ dùng được dưới dạng phím tắt tùy chỉnh của môi trường máy tính (xem Tìm nhanh).</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>Expiry reminders can't be shown.</source>
        <translation>Không thể hiện lời nhắc hết hạn.</translation>
    </message>
    <message>
        <source>Secret Service</source>
        <translation>Secret Service</translation>
    </message>
    <message>
        <source>The vault key's record can't be read at the next start, so the vault won't open.</source>
        <translation>Lần khởi động sau sẽ không đọc được bản ghi khóa của kho bí mật, nên kho sẽ không mở được.</translation>
    </message>
    <message>
        <source>TPM</source>
        <translation>TPM</translation>
    </message>
    <message>
        <source>software TPM, try-out only</source>
        <translation>TPM phần mềm, chỉ để dùng thử</translation>
    </message>
    <message>
        <source>hardware</source>
        <translation>phần cứng</translation>
    </message>
    <message>
        <source>Nothing holds the vault key, so no value can be sealed or opened.</source>
        <translation>Không có gì giữ khóa của kho bí mật, nên không giá trị nào được niêm phong hay mở ra.</translation>
    </message>
    <message>
        <source>Password prompt (polkit)</source>
        <translation>Hộp hỏi mật khẩu (polkit)</translation>
    </message>
    <message>
        <source>Reveals and copies can't ask for your password, so they fail.</source>
        <translation>Khi hiện hay sao chép, ứng dụng không thể hỏi mật khẩu của bạn nên thao tác sẽ thất bại.</translation>
    </message>
    <message>
        <source>polkit present</source>
        <translation>Có polkit</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Có sẵn</translation>
    </message>
    <message>
        <source>Available — %1</source>
        <translation>Có sẵn — %1</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Không có</translation>
    </message>
    <message>
        <source>Not asked yet</source>
        <translation>Chưa hỏi</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Đang kiểm tra…</translation>
    </message>
</context>
<context>
    <name>quillvane::DetailHeader</name>
    <message>
        <source>· In Trash</source>
        <translation>· Trong Thùng rác</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Yêu thích</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Sửa</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Chuyển vào Thùng rác</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Khôi phục</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Xóa vĩnh viễn</translation>
    </message>
    <message>
        <source>Unfavorite</source>
        <translation>Bỏ yêu thích</translation>
    </message>
</context>
<context>
    <name>quillvane::ExpiryNotifier</name>
    <message>
        <source>Expires today. Rotate it in Quillvane.</source>
        <translation>Hết hạn hôm nay. Hãy thay mới trong Quillvane.</translation>
    </message>
    <message>
        <source>Expires tomorrow.</source>
        <translation>Hết hạn vào ngày mai.</translation>
    </message>
    <message numerus="yes">
        <source>Expires in %n days.</source>
        <translation>
            <numerusform>Hết hạn sau %n ngày.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::FreedesktopNotifications</name>
    <message>
        <source>Open</source>
        <translation>Mở</translation>
    </message>
</context>
<context>
    <name>quillvane::GeneralSettingsPage</name>
    <message>
        <source>Startup</source>
        <translation>Khởi động</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Mở khi đăng nhập</translation>
    </message>
    <message>
        <source>Quick Search</source>
        <translation>Tìm nhanh</translation>
    </message>
    <message>
        <source>Quick search shortcut</source>
        <translation>Phím tắt tìm nhanh</translation>
    </message>
    <message>
        <source>Works from any app. Return copies the first match, Ctrl+Return opens it.</source>
        <translation>Dùng được từ mọi ứng dụng. Return sao chép kết quả đầu tiên, Ctrl+Return mở kết quả đó.</translation>
    </message>
    <message>
        <source>This Desktop</source>
        <translation>Môi trường máy tính này</translation>
    </message>
    <message>
        <source>What this desktop offers Quillvane, and what you go without where it doesn't.</source>
        <translation>Những gì môi trường máy tính này cung cấp cho Quillvane, và bạn sẽ thiếu gì khi nó không có.</translation>
    </message>
</context>
<context>
    <name>quillvane::GlobalShortcut</name>
    <message>
        <source>This desktop offers no global shortcuts to applications.</source>
        <translation>Môi trường máy tính này không cho ứng dụng dùng phím tắt toàn cục.</translation>
    </message>
</context>
<context>
    <name>quillvane::HotKeyManager</name>
    <message>
        <source>To open quick search from anywhere, add a custom keyboard shortcut in the desktop's settings that runs:
%1</source>
        <translation>Để mở tìm nhanh từ bất cứ đâu, hãy thêm một phím tắt tùy chỉnh trong phần cài đặt của môi trường máy tính để chạy lệnh:
%1</translation>
    </message>
</context>
<context>
    <name>quillvane::HotKeyRecorder</name>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Another app already uses this shortcut, so it does nothing here. Choose a different one.</source>
        <translation>Một ứng dụng khác đã dùng phím tắt này nên ở đây nó không có tác dụng. Hãy chọn phím tắt khác.</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>Nhấn phím…</translation>
    </message>
</context>
<context>
    <name>quillvane::ImportDialog</name>
    <message>
        <source>Import Backup</source>
        <translation>Nhập bản sao lưu</translation>
    </message>
    <message numerus="yes">
        <source>%n items, created %1.</source>
        <translation>
            <numerusform>%n mục, tạo lúc %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation>Cụm mật khẩu</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Chế độ</translation>
    </message>
    <message>
        <source>Merge — keep the newer copy of each item</source>
        <translation>Gộp — giữ bản mới hơn của từng mục</translation>
    </message>
    <message>
        <source>Replace — erase this vault first</source>
        <translation>Thay thế — xóa kho bí mật này trước</translation>
    </message>
    <message>
        <source>Everything currently in this vault, including the Trash, is deleted before the backup is loaded.</source>
        <translation>Mọi thứ hiện có trong kho bí mật này, kể cả Thùng rác, sẽ bị xóa trước khi nạp bản sao lưu.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Replace Vault</source>
        <translation>Thay thế kho</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Nhập</translation>
    </message>
    <message>
        <source>Erase this vault and load the backup?</source>
        <translation>Xóa kho bí mật này và nạp bản sao lưu?</translation>
    </message>
    <message>
        <source>Every current item, its history and the Trash will be gone. The import is applied only if the whole file decrypts and loads.</source>
        <translation>Mọi mục hiện có, lịch sử của chúng và Thùng rác sẽ mất. Việc nhập chỉ được áp dụng khi toàn bộ tệp giải mã và nạp thành công.</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemActions</name>
    <message>
        <source>No unused codes left.</source>
        <translation>Không còn mã nào chưa dùng.</translation>
    </message>
    <message>
        <source>“%1” is larger than 1 MiB, so it was not opened.</source>
        <translation>“%1” lớn hơn 1 MiB nên không được mở.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text, so it was not opened.</source>
        <translation>“%1” không phải văn bản UTF-8 nên không được mở.</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tất cả tệp (*)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Tệp văn bản (*.txt)</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemDetailView</name>
    <message>
        <source>No Item Selected</source>
        <translation>Chưa chọn mục nào</translation>
    </message>
    <message>
        <source>Export as a plain .txt file?</source>
        <translation>Xuất thành tệp .txt không mã hóa?</translation>
    </message>
    <message>
        <source>The file will contain every code in plain text. Print it or move it somewhere safe, then delete it.</source>
        <translation>Tệp sẽ chứa mọi mã ở dạng văn bản thường. Hãy in ra hoặc chuyển đến nơi an toàn, rồi xóa tệp.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Sao chép %1</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Thẻ</translation>
    </message>
    <message>
        <source>Mark as Rotated</source>
        <translation>Đánh dấu đã xoay vòng</translation>
    </message>
    <message>
        <source>The key was rotated elsewhere: reset the expiry without changing the stored value</source>
        <translation>Khóa đã được xoay vòng ở nơi khác: đặt lại hạn mà không đổi giá trị đã lưu</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Hết hạn</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Biến</translation>
    </message>
    <message>
        <source>Secrets</source>
        <translation>Bí mật</translation>
    </message>
    <message>
        <source>No secret values.</source>
        <translation>Không có giá trị bí mật.</translation>
    </message>
    <message>
        <source>Export as .env…</source>
        <translation>Xuất thành .env…</translation>
    </message>
    <message>
        <source>Export as a plain .env file?</source>
        <translation>Xuất thành tệp .env không mã hóa?</translation>
    </message>
    <message>
        <source>The file will contain every value in plain text. Keep it out of version control and delete it when you're done.</source>
        <translation>Tệp sẽ chứa mọi giá trị ở dạng văn bản thường. Đừng đưa tệp vào hệ thống quản lý phiên bản và hãy xóa khi dùng xong.</translation>
    </message>
    <message>
        <source>Rotate %1…</source>
        <translation>Xoay vòng %1…</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Lịch sử</translation>
    </message>
    <message numerus="yes">
        <source>%1 — %n previous</source>
        <translation>
            <numerusform>%1 — %n giá trị trước</numerusform>
        </translation>
    </message>
    <message>
        <source>Version -%1</source>
        <translation>Phiên bản -%1</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Ngày tạo</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Cập nhật</translation>
    </message>
    <message>
        <source>Last Used</source>
        <translation>Dùng gần nhất</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemFormDialog</name>
    <message>
        <source>New Item</source>
        <translation>Mục mới</translation>
    </message>
    <message>
        <source>Decrypting current values…</source>
        <translation>Đang giải mã các giá trị hiện tại…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Thêm</translation>
    </message>
    <message>
        <source>Replacing Codes</source>
        <translation>Đang thay bộ mã</translation>
    </message>
    <message>
        <source>Editing</source>
        <translation>Đang sửa</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Mới</translation>
    </message>
    <message>
        <source>e.g. Resend – Nuvaro</source>
        <translation>vd. Resend – Nuvaro</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tiêu đề</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Không có</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Biến</translation>
    </message>
    <message>
        <source>Secrets</source>
        <translation>Bí mật</translation>
    </message>
    <message>
        <source>One KEY=VALUE per line. Comments and `export` are fine.</source>
        <translation>Mỗi dòng một KEY=VALUE. Có thể dùng chú thích và `export`.</translation>
    </message>
    <message>
        <source>Paste File Contents</source>
        <translation>Dán nội dung tệp</translation>
    </message>
    <message>
        <source>Leave empty to keep the current value</source>
        <translation>Để trống để giữ giá trị hiện tại</translation>
    </message>
    <message>
        <source>Organize</source>
        <translation>Sắp xếp</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Dự án</translation>
    </message>
    <message>
        <source>or new project name</source>
        <translation>hoặc tên dự án mới</translation>
    </message>
    <message>
        <source>New project name</source>
        <translation>Tên dự án mới</translation>
    </message>
    <message>
        <source>comma, separated</source>
        <translation>cách nhau bằng dấu phẩy</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Thẻ</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Yêu thích</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Hết hạn</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Không bao giờ</translation>
    </message>
    <message>
        <source>In 30 days</source>
        <translation>Sau 30 ngày</translation>
    </message>
    <message>
        <source>In 90 days</source>
        <translation>Sau 90 ngày</translation>
    </message>
    <message>
        <source>In 180 days</source>
        <translation>Sau 180 ngày</translation>
    </message>
    <message>
        <source>In 1 year</source>
        <translation>Sau 1 năm</translation>
    </message>
    <message>
        <source>On a date…</source>
        <translation>Vào ngày…</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Ngày</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemFormModel</name>
    <message>
        <source>The current values were not loaded, so this form can't save anything, not even its other fields. Close it and open the item again.</source>
        <translation>Không tải được các giá trị hiện tại nên biểu mẫu này không thể lưu gì, kể cả các trường khác. Hãy đóng và mở lại mục.</translation>
    </message>
    <message>
        <source>The current values could not be loaded (%1), so this form can't save anything, not even its other fields. Close it and open the item again.</source>
        <translation>Không thể tải các giá trị hiện tại (%1) nên biểu mẫu này không thể lưu gì, kể cả các trường khác. Hãy đóng và mở lại mục.</translation>
    </message>
    <message>
        <source>Choose a kind.</source>
        <translation>Hãy chọn một loại.</translation>
    </message>
    <message>
        <source>A title is required.</source>
        <translation>Cần có tiêu đề.</translation>
    </message>
    <message>
        <source>Add at least one recovery code.</source>
        <translation>Hãy thêm ít nhất một mã khôi phục.</translation>
    </message>
    <message>
        <source>Add at least one KEY=VALUE line.</source>
        <translation>Hãy thêm ít nhất một dòng KEY=VALUE.</translation>
    </message>
    <message>
        <source>%1 is required.</source>
        <translation>Cần có %1.</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemListModel</name>
    <message>
        <source>none left</source>
        <translation>không còn mã nào</translation>
    </message>
    <message>
        <source>%L1 left</source>
        <translation>còn %L1</translation>
    </message>
</context>
<context>
    <name>quillvane::ItemListView</name>
    <message>
        <source>Search</source>
        <translation>Tìm kiếm</translation>
    </message>
    <message>
        <source>Sort and Filter</source>
        <translation>Sắp xếp và lọc</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Mục</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sắp xếp</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Môi trường</translation>
    </message>
    <message>
        <source>Any Environment</source>
        <translation>Mọi môi trường</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Không có kết quả cho “%1”</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Hãy kiểm tra chính tả hoặc thử tìm bằng từ khác.</translation>
    </message>
    <message>
        <source>Trash Is Empty</source>
        <translation>Thùng rác trống</translation>
    </message>
    <message>
        <source>No Items</source>
        <translation>Chưa có mục nào</translation>
    </message>
    <message>
        <source>Press Ctrl+N to add one, Ctrl+Shift+N to create one from the clipboard, or drop a .env file here.</source>
        <translation>Nhấn Ctrl+N để thêm mục, Ctrl+Shift+N để tạo mục từ khay nhớ tạm, hoặc thả tệp .env vào đây.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Khôi phục</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Xóa vĩnh viễn</translation>
    </message>
    <message>
        <source>Copy Next Unused Code</source>
        <translation>Sao chép mã chưa dùng tiếp theo</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Sao chép %1</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Bỏ khỏi Yêu thích</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Thêm vào Yêu thích</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Sửa…</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Chuyển vào Thùng rác</translation>
    </message>
</context>
<context>
    <name>quillvane::KindChooser</name>
    <message>
        <source>New Item</source>
        <translation>Mục mới</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>quillvane::LockScreen</name>
    <message>
        <source>Quillvane</source>
        <translation>Quillvane</translation>
    </message>
    <message>
        <source>Unlock…</source>
        <translation>Mở khóa…</translation>
    </message>
    <message>
        <source>Asks for your password</source>
        <translation>Sẽ hỏi mật khẩu của bạn</translation>
    </message>
    <message>
        <source>Locked since %1</source>
        <translation>Đã khóa từ %1</translation>
    </message>
</context>
<context>
    <name>quillvane::MainContent</name>
    <message>
        <source>No Item Selected</source>
        <translation>Chưa chọn mục nào</translation>
    </message>
</context>
<context>
    <name>quillvane::MainWindow</name>
    <message>
        <source>try-out: software TPM</source>
        <translation>dùng thử: TPM phần mềm</translation>
    </message>
</context>
<context>
    <name>quillvane::NewItemButton</name>
    <message>
        <source>New Item</source>
        <translation>Mục mới</translation>
    </message>
    <message>
        <source>New Item from Clipboard…</source>
        <translation>Mục mới từ khay nhớ tạm…</translation>
    </message>
</context>
<context>
    <name>quillvane::PassphraseDialog</name>
    <message>
        <source>Passphrase</source>
        <translation>Cụm mật khẩu</translation>
    </message>
    <message>
        <source>Confirm passphrase</source>
        <translation>Xác nhận cụm mật khẩu</translation>
    </message>
    <message>
        <source>There is no way to recover a backup without this passphrase. Write it down somewhere safe that isn't this computer.</source>
        <translation>Không có cách nào khôi phục bản sao lưu nếu thiếu cụm mật khẩu này. Hãy ghi lại ở một nơi an toàn, không phải trên máy tính này.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Tiếp tục</translation>
    </message>
</context>
<context>
    <name>quillvane::PasswordGeneratorPopup</name>
    <message>
        <source>Regenerate</source>
        <translation>Tạo lại</translation>
    </message>
    <message>
        <source>Lowercase (a-z)</source>
        <translation>Chữ thường (a-z)</translation>
    </message>
    <message>
        <source>Uppercase (A-Z)</source>
        <translation>Chữ hoa (A-Z)</translation>
    </message>
    <message>
        <source>Digits (0-9)</source>
        <translation>Chữ số (0-9)</translation>
    </message>
    <message>
        <source>Symbols (!@#…)</source>
        <translation>Ký hiệu (!@#…)</translation>
    </message>
    <message>
        <source>Exclude ambiguous (0 O 1 l I |)</source>
        <translation>Bỏ ký tự dễ nhầm (0 O 1 l I |)</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>Dùng mật khẩu này</translation>
    </message>
    <message>
        <source>Length: %L1</source>
        <translation>Độ dài: %L1</translation>
    </message>
    <message>
        <source>%L1 bits</source>
        <translation>%L1 bit</translation>
    </message>
</context>
<context>
    <name>quillvane::PortalGlobalShortcut</name>
    <message>
        <source>Show the quick-search panel</source>
        <translation>Hiện bảng tìm nhanh</translation>
    </message>
    <message>
        <source>The desktop did not allow this shortcut.</source>
        <translation>Môi trường máy tính không cho phép phím tắt này.</translation>
    </message>
    <message>
        <source>The desktop did not answer: %1</source>
        <translation>Môi trường máy tính không trả lời: %1</translation>
    </message>
</context>
<context>
    <name>quillvane::QuickSearchPanel</name>
    <message>
        <source>Quick Search</source>
        <translation>Tìm nhanh</translation>
    </message>
</context>
<context>
    <name>quillvane::QuickSearchView</name>
    <message>
        <source>Search secrets</source>
        <translation>Tìm bí mật</translation>
    </message>
    <message>
        <source>↩ copy</source>
        <translation>↩ sao chép</translation>
    </message>
    <message>
        <source>Ctrl+↩ open</source>
        <translation>Ctrl+↩ mở</translation>
    </message>
    <message>
        <source>Asks for your password on copy</source>
        <translation>Hỏi mật khẩu của bạn khi sao chép</translation>
    </message>
    <message>
        <source>No items yet</source>
        <translation>Chưa có mục nào</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Không có kết quả</translation>
    </message>
</context>
<context>
    <name>quillvane::RecoveryCodesSection</name>
    <message>
        <source>Recovery Codes</source>
        <translation>Mã khôi phục</translation>
    </message>
    <message>
        <source>%L1 of %L2 left</source>
        <translation>còn %L1 / %L2</translation>
    </message>
    <message>
        <source>No unused codes left — generate a new set</source>
        <translation>Không còn mã nào chưa dùng — hãy tạo bộ mã mới</translation>
    </message>
    <message numerus="yes">
        <source>Only %n codes left — generate a new set</source>
        <translation>
            <numerusform>Chỉ còn %n mã — hãy tạo bộ mã mới</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Next Unused</source>
        <translation>Sao chép mã chưa dùng kế tiếp</translation>
    </message>
    <message>
        <source>Replace Codes…</source>
        <translation>Thay bộ mã…</translation>
    </message>
    <message>
        <source>Export as .txt…</source>
        <translation>Xuất thành .txt…</translation>
    </message>
    <message>
        <source>used %1</source>
        <translation>đã dùng %1</translation>
    </message>
    <message>
        <source>Copy and mark as used (asks for your password)</source>
        <translation>Sao chép và đánh dấu đã dùng (hỏi mật khẩu của bạn)</translation>
    </message>
    <message>
        <source>Copy code %L1</source>
        <translation>Sao chép mã %L1</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>Đã dùng</translation>
    </message>
    <message>
        <source>%1s</source>
        <translation>%1 giây</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>Reveal All</source>
        <translation>Hiện tất cả</translation>
    </message>
    <message>
        <source>Reveal (asks for your password)</source>
        <translation>Hiện (hỏi mật khẩu của bạn)</translation>
    </message>
</context>
<context>
    <name>quillvane::RenameDialog</name>
    <message>
        <source>Rename</source>
        <translation>Đổi tên</translation>
    </message>
    <message>
        <source>Enter a new name.</source>
        <translation>Nhập tên mới.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Tên</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>quillvane::RotateDialog</name>
    <message>
        <source>Rotate %1</source>
        <translation>Xoay vòng %1</translation>
    </message>
    <message>
        <source>The current value is kept in History. This kind has no default expiry.</source>
        <translation>Giá trị hiện tại được giữ trong Lịch sử. Loại mục này không có hạn mặc định.</translation>
    </message>
    <message numerus="yes">
        <source>The current value is kept in History. Expiry will be set to %n days from now.</source>
        <translation>
            <numerusform>Giá trị hiện tại được giữ trong Lịch sử. Ngày hết hạn sẽ được đặt thành %n ngày kể từ bây giờ.</numerusform>
        </translation>
    </message>
    <message>
        <source>New %1</source>
        <translation>%1 mới</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Xoay vòng</translation>
    </message>
</context>
<context>
    <name>quillvane::SecretFieldRow</name>
    <message>
        <source>Copy (asks for your password)</source>
        <translation>Sao chép (hỏi mật khẩu của bạn)</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>Sao chép %1</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>Reveal (asks for your password)</source>
        <translation>Hiện (hỏi mật khẩu của bạn)</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>Ẩn %1</translation>
    </message>
    <message>
        <source>Reveal %1</source>
        <translation>Hiện %1</translation>
    </message>
    <message>
        <source>%1s</source>
        <translation>%1 giây</translation>
    </message>
</context>
<context>
    <name>quillvane::SecretLineEdit</name>
    <message>
        <source>Generate</source>
        <translation>Tạo ngẫu nhiên</translation>
    </message>
</context>
<context>
    <name>quillvane::SecretTextView</name>
    <message>
        <source>Copy</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Chọn tất cả</translation>
    </message>
</context>
<context>
    <name>quillvane::SecuritySettingsPage</name>
    <message>
        <source>Auto-Lock</source>
        <translation>Tự động khóa</translation>
    </message>
    <message>
        <source>Lock after inactivity</source>
        <translation>Khóa sau khi không hoạt động</translation>
    </message>
    <message>
        <source>Lock when the computer sleeps</source>
        <translation>Khóa khi máy tính ngủ</translation>
    </message>
    <message>
        <source>Lock when the screen locks</source>
        <translation>Khóa khi màn hình khóa</translation>
    </message>
    <message>
        <source>Lock when the app is hidden</source>
        <translation>Khóa khi ứng dụng bị ẩn</translation>
    </message>
    <message>
        <source>Default Expiry</source>
        <translation>Thời hạn mặc định</translation>
    </message>
    <message>
        <source>Applied when an item is created or rotated. Reminders arrive 14, 7 and 1 day before, and on the day.</source>
        <translation>Áp dụng khi một mục được tạo hoặc xoay vòng. Lời nhắc đến trước 14, 7 và 1 ngày, và vào đúng ngày hết hạn.</translation>
    </message>
    <message>
        <source>Secrets</source>
        <translation>Bí mật</translation>
    </message>
    <message>
        <source>Clear clipboard after</source>
        <translation>Xóa bộ nhớ tạm sau</translation>
    </message>
    <message>
        <source>Hide revealed values after</source>
        <translation>Ẩn giá trị đã hiện sau</translation>
    </message>
    <message>
        <source>One password prompt covers reveals for</source>
        <translation>Một lần nhập mật khẩu dùng cho</translation>
    </message>
    <message>
        <source>Every reveal and copy is opened by this computer's TPM after the desktop asks for your password. This setting only decides how long one answer is reused.</source>
        <translation>Mỗi lần hiện hay sao chép đều được TPM của máy tính này mở sau khi môi trường máy tính hỏi mật khẩu của bạn. Cài đặt này chỉ quyết định một lần trả lời được dùng lại trong bao lâu.</translation>
    </message>
    <message>
        <source>Notifications are turned off for Quillvane, so reminders can't be shown.</source>
        <translation>Thông báo đang tắt với Quillvane nên không thể hiện lời nhắc.</translation>
    </message>
    <message>
        <source>Open Notification Settings</source>
        <translation>Mở cài đặt thông báo</translation>
    </message>
</context>
<context>
    <name>quillvane::SidebarListModel</name>
    <message>
        <source>Kinds</source>
        <translation>Loại</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Dự án</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Thẻ</translation>
    </message>
</context>
<context>
    <name>quillvane::SidebarView</name>
    <message>
        <source>Sidebar</source>
        <translation>Thanh bên</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Đổi tên…</translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation>Xóa thẻ</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Màu</translation>
    </message>
    <message>
        <source>Delete Project</source>
        <translation>Xóa dự án</translation>
    </message>
</context>
<context>
    <name>quillvane::SidebarViewModel</name>
    <message>
        <source>“%1” is already in use.</source>
        <translation>“%1” đã được dùng.</translation>
    </message>
    <message>
        <source>The name could not be changed.</source>
        <translation>Không thể đổi tên.</translation>
    </message>
</context>
<context>
    <name>quillvane::StatusBar</name>
    <message>
        <source>Auto-lock in %1</source>
        <translation>Tự khóa sau %1</translation>
    </message>
    <message>
        <source>Clipboard clears in %1s</source>
        <translation>Khay nhớ tạm xóa sau %1 giây</translation>
    </message>
    <message>
        <source>No backup yet</source>
        <translation>Chưa sao lưu lần nào</translation>
    </message>
    <message numerus="yes">
        <source>Last backup %n days ago</source>
        <translation>
            <numerusform>Lần sao lưu gần nhất: %n ngày trước</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::TrayPanel</name>
    <message>
        <source>Vault is locked</source>
        <translation>Kho bí mật đang khóa</translation>
    </message>
    <message>
        <source>Unlock…</source>
        <translation>Mở khóa…</translation>
    </message>
    <message>
        <source>Lock Now</source>
        <translation>Khóa ngay</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Mở</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Cài đặt…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
</context>
<context>
    <name>quillvane::VaultSession</name>
    <message>
        <source>The vault could not be unlocked.</source>
        <translation>Không mở khóa được kho bí mật.</translation>
    </message>
</context>
<context>
    <name>quillvane::X11GlobalShortcut</name>
    <message>
        <source>No key of this keyboard types this shortcut.</source>
        <translation>Không phím nào trên bàn phím này gõ được phím tắt này.</translation>
    </message>
    <message>
        <source>Another application already uses this shortcut.</source>
        <translation>Một ứng dụng khác đã dùng phím tắt này.</translation>
    </message>
</context>
</TS>